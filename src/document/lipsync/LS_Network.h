#pragma once

#include "document/lipsync/LinkSet.h"
#include "document/lipsync/Network.h"
#include "document/lipsync/Node.h"

class LipSyncConfigAdaptor;

// The recognition network and its grammar. A scanner reads the grammar from a stream of the config adaptor, a
// recursive-descent parser builds a graph of model nodes joined by glue nodes, and a clean-up removes disconnected
// nodes and all the glue it can, so that every link joins two real nodes. The grammar: variable definitions
// "$v = expression;", then the network "(expression)"; an expression is sequences separated by "|"; a factor is a
// model name (followed by "%label" or "%%" for another label or none), a variable, "(e)", "{e}" (zero or more),
// "<e>" (one or more), "[e]" (optional) or "<<e>>" (a loop of context-dependent models). "/* ... */" is a comment.
// Errors throw LS_RecogniserError: a parse error (status 22) carries the line and a caret under the place. Memory
// comes from the recogniser's allocator; process-wide state, restored by Parse_reset_globals.
namespace LS {

struct NameCell;

// Scans and parses the grammar stream and answers the cleaned network.
Network ParseNetwork(char const* name, LipSyncConfigAdaptor& adaptor);

Node* CreateNode(NameCell* model, Node** chain, int succSlots, int predSlots);
void FreeNode(Node* node);
// Adds b to a's successors and a to b's predecessors, each unless there already.
void JoinNodes(Node* from, Node* to);
// A set of `capacity` slots; sets of up to 10 slots come from the free list when it has one (with 10 slots).
LinkSet* CreateLinkSet(int capacity);
// Drops one user of the set; the last user releases it (a set of 10 slots to the free list).
void FreeLinkSet(LinkSet* set);
void ResizeLinkSet(LinkSet* set, int capacity);
// Removes the first occurrence of the node from the set.
void DeleteLink(Node* node, LinkSet* set);
Network CloneNetwork(Network const& net);
void FreeNetwork(Network* net);
// The numbers of nodes, link sets and link slots in existence.
int NumNodes();
int NumLinkSets();
int NumLinkSlots();

void Parse_reset_globals() noexcept;

} // namespace LS
