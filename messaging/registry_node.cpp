/*
 * Builds and walks the registry tree. Find resolves a dotted key from a start node and makes
 * missing children, each in its own counted block. The connect helpers and the message entry
 * points run under a Hold or a Pass, so the node outlives the call. Every change in children,
 * sources or receivers ends in UpdateKeepAlive, which decides whether the node keeps a reference
 * to its own block. Once that reference is dropped and nobody else holds the block, the node goes,
 * and its destructor unlinks it from its parent.
 */
#include "messaging/registry_node.h"

#include "foundation/strings/never_destroyed.h"
#include "foundation/text/text_compare.h"
#include "messaging/msg.h"
#include "messaging/register_value_dependants_msg.h"
#include "messaging/value_tx_interface.h"

#include <cstring>
#include <utility>

namespace {

constexpr char kSeparator = '.';

// Null stands for the global root for every static entry point, since each of them goes through
// Find.
LMsgRegistryNode* OrRoot(LMsgRegistryNode* registry)
{
    return registry ? registry : LMsgRegistryRoot();
}

// Length of the key's next component: its first character always belongs to it, whatever it is,
// and it runs up to the next separator or the end.
int32_t ComponentLength(const char* key)
{
    // The search starts one character in, so a component may begin with a separator. "fog.speed"
    // gives 3, and "." alone gives 1.
    return 1 + static_cast<int32_t>(std::strcspn(key + 1, "."));
}

} // namespace

LMsgRegistryNode* LMsgRegistryRoot()
{
    // The root gets no ownBlock_, so UpdateKeepAlive never lets it go.
    static XNeverDestroyed<LMsgRegistryNode> root{XAString()};
    return &root.Get();
}

LMsgRegistryNode::LMsgRegistryNode(const XAString& name) : name_(name)
{
}

LMsgRegistryNode::~LMsgRegistryNode()
{
    // Leaving the parent's child list can in turn make the parent drop its own keep-alive.
    if (parent_)
        parent_->RemoveChild(this);
    // Children still held elsewhere are cut loose, so their destructors do not reach back into
    // this node.
    for (int32_t i = 0; i < children_.GetSize(); ++i)
        children_[i]->parent_ = nullptr;
}

LMsgRegistryNode* LMsgRegistryNode::Find(LMsgRegistryNode* node, const char* key, XABlock& holder)
{
    node = OrRoot(node);
    // current holds the block of the node the walk stands on; ChildFor replaces it with the next
    // node's block, so each node stays alive until its child is held.
    XABlock current = node->Hold();
    // The start node's name must come first. The root's empty name passes the key on unchanged or
    // drops one leading ".".
    const char* rest = node->SkipName(key ? key : "");
    // From the root, "Beamvista.fog" passes unchanged. The child Beamvista takes "Beamvista.", and
    // the child fog takes "fog", which leaves rest at the terminator and ends the loop.
    while (rest && *rest) {
        node = node->ChildFor(rest, current);
        rest = node ? node->SkipName(rest) : nullptr;
    }
    // rest is null when a name did not match or when a child could not be made; in either case the
    // caller gets an empty holder.
    if (!rest) {
        holder.Clear();
        return nullptr;
    }
    holder = std::move(current);
    return node;
}

bool LMsgRegistryNode::ConnectReceiver(LMsgRegistryNode* registry, const char* key,
                                       LMsgReceiverInterface* receiver, int32_t priority)
{
    XABlock holder;
    LMsgRegistryNode* node = Find(registry, key, holder);
    // The holder keeps a node that Find has just made alive until Connect gives it a receiver, and
    // with the receiver its keep-alive.
    return node && node->Connect(receiver, priority);
}

bool LMsgRegistryNode::ConnectToSource(LMsgRegistryNode* registry, const char* key,
                                       LMsgSourceInterface* source)
{
    XABlock holder;
    LMsgRegistryNode* node = Find(registry, key, holder);
    // The source's Connect normally calls SourceConnected on the node, which counts the source as
    // a use.
    return node && source->Connect(node, 0);
}

bool LMsgRegistryNode::ConnectBothWays(LMsgRegistryNode* registry, const char* key,
                                       LMsgReceiverInterface* receiver, int32_t priority,
                                       LMsgSourceInterface* source)
{
    XABlock holder;
    LMsgRegistryNode* node = Find(registry, key, holder);
    if (!node || !node->Connect(receiver, priority))
        return false;
    if (source->Connect(node, 0))
        return true;
    // Undoing the receiver's connection lets the node go again if it was made only for this call.
    node->Disconnect(receiver);
    return false;
}

// One pass for the whole way through: the node's own Send and Dispatch would each begin another.
bool LMsgRegistryNode::Receive(LMsg& msg)
{
    // The pass covers both the decoding and the dispatch, so a receiver that disconnects during
    // the dispatch cannot free the node underneath it.
    const Pass pass(*this);
    // MayBeExactly cheaply rules out most messages before the decoder's exact cast. A registration
    // that the decoder takes is not passed on.
    const bool registration =
        MayBeExactly<LRegisterValueDependantsMsg>(msg) && LRegisterValueDependantsMsgDecoder::Receive(msg);
    if (!registration) {
        // This calls the distributor's Dispatch directly, because the node's own override would
        // open a second pass.
        LMsgSenderScope scope(msg, SenderID());
        LMsgDistributor::Dispatch(msg);
    }
    return true;
}

// A pass, not a hold of the block: a value transaction connects the nodes of every changed branch
// as observers and lets them go again, and a hold would cost two interlocked operations each time.
bool LMsgRegistryNode::SourceConnected(LMsgSourceInterface* source)
{
    const Pass pass(*this);
    const bool connected = LMsgReceiverMS::SourceConnected(source);
    UpdateKeepAlive();
    return connected;
}

void LMsgRegistryNode::SourceDisconnected(LMsgSourceInterface* source)
{
    const Pass pass(*this);
    LMsgReceiverMS::SourceDisconnected(source);
    UpdateKeepAlive();
}

bool LMsgRegistryNode::Connect(LMsgReceiverInterface* receiver, int32_t priority)
{
    // A full hold rather than a pass: with no pass running, UpdateKeepAlive drops the keep-alive
    // at once, and the hold keeps the node until the return.
    const XABlock hold = Hold();
    const bool connected = LMsgDistributor::Connect(receiver, priority);
    UpdateKeepAlive();
    return connected;
}

bool LMsgRegistryNode::Disconnect(LMsgReceiverInterface* receiver)
{
    const XABlock hold = Hold();
    const bool disconnected = LMsgDistributor::Disconnect(receiver);
    UpdateKeepAlive();
    return disconnected;
}

void LMsgRegistryNode::DisconnectAll()
{
    const XABlock hold = Hold();
    LMsgDistributor::DisconnectAll();
    UpdateKeepAlive();
}

bool LMsgRegistryNode::Dispatch(LMsg& msg)
{
    const Pass pass(*this);
    return LMsgDistributor::Dispatch(msg);
}

bool LMsgRegistryNode::Send(LMsg& msg)
{
    const Pass pass(*this);
    return LMsgDistributor::Send(msg);
}

void LMsgRegistryNode::OnRegister(LRegisterValueDependantsMsg& msg)
{
    // A message without a transaction enrols nobody.
    if (!msg.transaction)
        return;
    const Pass pass(*this);
    for (LMsgRegistryNode* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        // A refusal stops the walk; the ancestors already added stay in the transaction.
        if (!msg.transaction->AddNotifyReceiver(ancestor))
            return;
    }
}

const char* LMsgRegistryNode::SkipName(const char* key) const noexcept
{
    const int32_t length = name_.Length();
    const char* name = name_.CStr();
    // The key is read only as far as the name's length, and the loop stops at the first character
    // that differs under FoldChar.
    for (int32_t i = 0; i < length; ++i) {
        if (FoldChar(static_cast<unsigned char>(key[i])) != FoldChar(static_cast<unsigned char>(name[i])))
            return nullptr;
    }
    const char* rest = key + length;
    // For the name "fog": "fog.speed" gives "speed", "fog" gives the empty rest, and "fogs" gives
    // null. An empty name accepts any key.
    if (*rest == kSeparator)
        return rest + 1;
    return length == 0 || *rest == '\0' ? rest : nullptr;
}

LMsgRegistryNode* LMsgRegistryNode::ChildFor(const char* key, XABlock& holder)
{
    for (int32_t i = 0; i < children_.GetSize(); ++i) {
        LMsgRegistryNode* child = children_[i];
        // The first child whose name matches the component wins. Because the match goes through
        // SkipName, spellings that differ only in letter case reach the same child.
        if (child->SkipName(key)) {
            holder = child->Hold();
            return child;
        }
    }
    return NewChild(key, holder);
}

LMsgRegistryNode* LMsgRegistryNode::NewChild(const char* key, XABlock& holder)
{
    const int32_t length = ComponentLength(key);
    const XAString name(key, length);
    // A name whose length differs from the component's counts as a failure to make the child.
    if (name.Length() != length)
        return nullptr;
    XABlock block;
    LMsgRegistryNode* child = block.NewObject<LMsgRegistryNode>(name);
    if (!child)
        return nullptr;
    // ownBlock_ lets the node later share references to the block it was built in.
    child->ownBlock_ = block.Data();
    // On failure the local block is still the new node's only holder when the function returns.
    if (!children_.Append(child))
        return nullptr;
    // parent_ is set only after Append has succeeded, so the destructor calls RemoveChild only for
    // a node that is in the list.
    child->parent_ = this;
    // Having a child is a use, so the parent takes its keep-alive here. The new child has no use
    // yet, and holder keeps it for the caller.
    UpdateKeepAlive();
    holder = std::move(block);
    return child;
}

void LMsgRegistryNode::RemoveChild(LMsgRegistryNode* child)
{
    const XABlock hold = Hold();
    // The search runs from the end, and only the first match is removed.
    for (int32_t i = children_.GetSize(); i-- > 0;) {
        if (children_[i] == child) {
            children_.RemoveAt(children_.IterAt(i), 1);
            break;
        }
    }
    UpdateKeepAlive();
}

void LMsgRegistryNode::UpdateKeepAlive()
{
    // A root has no block, so only nodes made by NewChild can expire.
    if (!ownBlock_)
        return;
    const bool inUse = ChildCount() > 0 || SourceCount() > 0 || FirstReceiver();
    if (!inUse) {
        // Dropped when the last pass ends.
        keepAliveDropPutOff_ = passes_ > 0;
        if (passes_ == 0)
            keepAlive_.Clear();
    } else if (!keepAlive_) {
        // A node that comes back into use takes a reference to its own block, but only when it has
        // none.
        keepAlive_ = XABlock::Share(ownBlock_);
    }
}
