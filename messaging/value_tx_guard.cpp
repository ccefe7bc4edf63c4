/*
 * Binds the guard to its handler's transaction, or to the global one without a handler, once when
 * it is constructed.
 */
#include "messaging/value_tx_guard.h"

#include "messaging/value_handler.h"

LValueTxGuard::LValueTxGuard(LValueHandler* handler, LValueMsg& msg)
    : handler_(handler), msg_(msg),
      tx_(handler != nullptr ? handler->GetTransaction() : LValueTx::GetGlobal())
{
}
