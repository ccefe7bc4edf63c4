#pragma once
// LValueTxGuard: one level of a value transaction, as a stack object. The level opens with Begin
// and closes with End, or when the guard goes out of scope, also by an exception.

#include "messaging/value_tx.h"

class LValueHandler;
class LValueMsg;

class LValueTxGuard
{
  public:
    // On the handler's transaction; the global one without a handler.
    LValueTxGuard(LValueHandler* handler, LValueMsg& msg);
    LValueTxGuard(const LValueTxGuard&) = delete;
    LValueTxGuard& operator=(const LValueTxGuard&) = delete;
    ~LValueTxGuard() { End(); }

    // False when begun already or refused by the transaction. In line, like End: every change
    // opens and closes a level.
    bool Begin()
    {
        if (begun_)
            return false;
        begun_ = tx_.Begin(handler_, msg_, first_);
        return begun_;
    }
    bool End()
    {
        if (!begun_)
            return false;
        begun_ = false;
        return tx_.End(handler_, msg_);
    }

    // Whether this level opened the handler's part in the transaction.
    bool IsFirst() const { return first_; }

  private:
    LValueHandler* handler_;
    LValueMsg& msg_;
    LValueTx& tx_;
    bool begun_ = false;
    bool first_ = false;
};
