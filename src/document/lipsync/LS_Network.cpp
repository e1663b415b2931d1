/*
 * Turns the text of a recognition grammar into a graph of nodes and checks and tidies the result.
 * ParseNetwork drives a scanner, which keeps one character and one symbol of lookahead in the
 * variables below, and a recursive-descent parser, which builds nodes and prepends them to
 * curChain. Nodes are joined through successor and predecessor LinkSets that several nodes may
 * share, counted by nUse and indexed from 1. Named definitions are kept as separate networks and
 * cloned at each use, so they can be freed once the main expression is parsed. Disconnected nodes
 * and most glue (nodes without a model) are then removed. Since the scanner, parser, free list and
 * counters live in variables of the file, two parses must not overlap.
 */
#include "document/lipsync/LS_Network.h"

#include "document/lipsync/LS_Labels.h"
#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/lipsync/NameCell.h"
#include "document/lipsync/SplitName.h"
#include "document/lipsync/SubNetDef.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace LS {

namespace {

// Sets of this many slots are recycled through the free list.
constexpr int kRecycledSlots = 10;
constexpr int kMaxLine = 256;
// Only this many characters of a name count.
constexpr int kMaxName = 80;

enum Symbol
{
    NAMESYM,
    VARSYM,
    VARDEF,
    LPAR,
    RPAR,
    LBRACE,
    RBRACE,
    LANGLE,
    RANGLE,
    LBRAK,
    RBRAK,
    LTRI,
    RTRI,
    BAR,
    PERCENT,
    SEMI,
    EQUALS,
    ENDSYM
};

// These three counters follow live objects through the create and free functions. A set shared by
// several nodes counts once.
int numNodes = 0;
int numLinkSets = 0;
// Slots allocated in live sets, whether or not they hold a link; a set waiting on the free list is
// not counted.
int numLinks = 0;
// Emptied sets ready for reuse, chained through their aux pointer.
LinkSet* freeLS = nullptr;
// Definitions read so far, newest first.
SubNetDef* defs = nullptr;
// The cell of the last name read. The next name overwrites it, so a caller that still needs it
// must take a copy before scanning on.
NameCell* ident = nullptr;
char inlyne[kMaxLine] = {};
// The current character, already taken from inlyne; curpos is the index of the one after it. '\0'
// marks the end of the input.
char ch = ' ';
int curpos = 0;
int curlen = 0;
Symbol symbol = ENDSYM;
std::istream* f = nullptr;
// The nodes of the network being built, newest first. A node missing from this chain would be
// neither cleaned up nor freed.
Node* curChain = nullptr;
NameCell* curId = nullptr;
// The join matrix of a triphone loop: jmat[i][j] when member j may follow member i.
std::vector<std::vector<char>>* jmat = nullptr;
int jmRows = 0;
int jmCols = 0;

// The grammar's stream for the life of the parse, whatever ends it.
class ScanScope
{
public:
    explicit ScanScope(std::istream& stream) { f = &stream; }
    ~ScanScope() { f = nullptr; }
    ScanScope(ScanScope const&) = delete;
    ScanScope& operator=(ScanScope const&) = delete;
};

char const* ParseMessage(int error)
{
    static char const* const kMessages[] = {"ParseError: Unknown error number!!!",
                                            "ParseError: Unexpected EOF",
                                            "ParseError: Garbage at end of file",
                                            "ParseError: Factor expected",
                                            "ParseError: variable expected",
                                            "ParseError: = expected",
                                            "ParseError: ; expected",
                                            "ParseError: ) expected",
                                            "ParseError: ] expected",
                                            "ParseError: } expected",
                                            "ParseError: > expected",
                                            "ParseError: >> expected",
                                            "ParseError: External name expected"};
    return error >= 1 && error <= 12 ? kMessages[error] : kMessages[0];
}

// Stops with the message of the error, the current line and a caret under the place.
[[noreturn]] void PError(int error)
{
    std::string line(inlyne);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n'))
        line.pop_back();
    // By the time an error is found, ch is normally the character after the last symbol and curpos
    // is one further on, so two columns are taken off. With curpos 6, four spaces precede the
    // caret, which lands under the fifth character.
    std::string const caret = std::string(static_cast<std::size_t>(curpos > 2 ? curpos - 2 : 0), ' ') +
                              "^  *** Error " + std::to_string(error);
    throw LS_RecogniserError(22, std::string(ParseMessage(error)) + "\n" + line + "\n" + caret);
}

// ---- Link sets -----------------------------------------------------------------------------------------------

bool Contains(LinkSet const* set, Node const* node)
{
    for (int i = 1; i <= set->numLinks; ++i) {
        if (set->links[i] == node)
            return true;
    }
    return false;
}

// Appends without looking for duplicates; JoinNodes and MergeLinks do that themselves. A link
// added to a shared set appears for every node that uses the set.
void AddLink(LinkSet* set, Node* node)
{
    if (set->numLinks == std::numeric_limits<short>::max())
        Error(999, "AddLink: A node holds at most %d links", std::numeric_limits<short>::max());
    // A full set grows by ten slots, for example from 10 to 20, with the last step cut short so
    // that the size still fits a short.
    if (set->numLinks >= set->maxLinks)
        ResizeLinkSet(set, std::min(set->maxLinks + 10, int(std::numeric_limits<short>::max())));
    set->links[++set->numLinks] = node;
}

// The set of a node's successors or predecessors, made when it has none.
LinkSet* Links(LinkSet*& set)
{
    if (!set)
        set = CreateLinkSet(kRecycledSlots);
    return set;
}

// Removes from b every node a links to, then appends a's links; the result is b, or a new set when b lacked room.
LinkSet* MergeLinks(LinkSet const* a, LinkSet* b)
{
    for (int i = 1; i <= a->numLinks; ++i)
        DeleteLink(a->links[i], b);
    LinkSet* result = b;
    if (b->numLinks + a->numLinks > b->maxLinks) {
        result = CreateLinkSet(b->numLinks + a->numLinks + 10);
        for (int i = 1; i <= b->numLinks; ++i)
            result->links[++result->numLinks] = b->links[i];
    }
    for (int i = 1; i <= a->numLinks; ++i)
        result->links[++result->numLinks] = a->links[i];
    return result;
}

// Releases a set whatever its number of users.
void ReleaseLinkSet(LinkSet* set)
{
    set->nUse = 1;
    FreeLinkSet(set);
}

// ---- Scanner ---------------------------------------------------------------------------------------------------

void GetCh()
{
    if (curpos >= curlen) {
        char line[kMaxLine];
        if (!f->getline(line, kMaxLine - 1)) {
            // The end of the input; the last line stays for the error messages.
            ch = '\0';
            return;
        }
        std::memcpy(inlyne, line, sizeof line);
        int length = static_cast<int>(std::strlen(inlyne));
        // Every stored line ends in a space, either in place of a trailing control character such
        // as a carriage return or appended. Without it a name at the end of one line would run
        // into the first name of the next.
        if (length > 0 && std::iscntrl(static_cast<unsigned char>(inlyne[length - 1])))
            inlyne[length - 1] = ' ';
        else
            inlyne[length++] = ' ';
        inlyne[length] = '\0';
        curlen = length;
        curpos = 0;
    }
    ch = inlyne[curpos++];
}

// Looks ahead within the current line only, so the two characters of a comment mark have to stand
// on the same line.
char NextCh()
{
    return curpos < curlen ? inlyne[curpos] : '\0';
}

bool EndsName(char c)
{
    return c == '\0' || std::isspace(static_cast<unsigned char>(c)) || std::strchr("%()/;<=>[]{|}", c);
}

// Leaves ch on the first character after the name. A backslash makes the next character part of
// the name even if it would end it: "a\;b" gives the name "a;b". Characters past the limit are
// read but dropped.
void ReadName()
{
    char name[kMaxName + 1];
    int length = 0;
    // The first character is taken whatever it is. A lone "/" is neither a symbol nor a comment,
    // and without this rule it would give an empty name without being consumed, so the parser
    // would never get past it.
    bool first = true;
    while (ch != '\0' && (first || !EndsName(ch))) {
        first = false;
        if (ch == '\\')
            GetCh();
        if (ch == '\0')
            break;
        if (length < kMaxName)
            name[length++] = ch;
        GetCh();
    }
    name[length] = '\0';
    ident = GetLabId(name, true);
}

void SkipSpaceAndComments()
{
    while (true) {
        while (ch != '\0' && std::isspace(static_cast<unsigned char>(ch)))
            GetCh();
        if (ch != '/' || NextCh() != '*')
            return;
        GetCh();
        GetCh();
        // A comment that is never closed runs to the end of the input, and the next symbol is then
        // ENDSYM.
        while (ch != '\0' && !(ch == '*' && NextCh() == '/'))
            GetCh();
        if (ch != '\0') {
            GetCh();
            GetCh();
        }
    }
}

// Leaves ch on the character after the symbol. For VARSYM and NAMESYM the name itself is in ident.
void GetGrammarSym()
{
    SkipSpaceAndComments();
    switch (ch) {
    case '\0':
        symbol = ENDSYM;
        return;
    case '$':
        GetCh();
        ReadName();
        symbol = VARSYM;
        return;
    case '<':
        GetCh();
        symbol = LANGLE;
        // The two characters must be adjacent: "<<" opens a triphone loop, "< <" opens two
        // ordinary loops. The same holds for the closing ones.
        if (ch == '<') {
            GetCh();
            symbol = LTRI;
        }
        return;
    case '>':
        GetCh();
        symbol = RANGLE;
        if (ch == '>') {
            GetCh();
            symbol = RTRI;
        }
        return;
    default:
        break;
    }
    // The two tables run in parallel and must keep the same order: "]" is at index 6, and
    // kSymbols[6] is RBRAK.
    static char const kSingles[] = "%();=[]{|}";
    static Symbol const kSymbols[] = {PERCENT, LPAR, RPAR, SEMI, EQUALS, LBRAK, RBRAK, LBRACE, BAR, RBRACE};
    // strchr also finds the terminating '\0', which would index past kSymbols; the '\0' case above
    // has already returned by then.
    if (char const* const single = std::strchr(kSingles, ch)) {
        symbol = kSymbols[single - kSingles];
        GetCh();
        return;
    }
    ReadName();
    symbol = NAMESYM;
}

void InitScan(char const* name, LipSyncConfigAdaptor& adaptor, std::istringstream& stream)
{
    adaptor.get_stream(name, stream);
    if (stream.fail())
        Error(3, "InitScan: Cannot open Network Defn file %s", name);
    // The scanner starts as if at the end of a one-character line, so the first GetGrammarSym
    // skips that space and makes GetCh fetch the first real line.
    std::strcpy(inlyne, " ");
    curlen = 1;
    curpos = 1;
    ch = ' ';
}

// ---- Parser ----------------------------------------------------------------------------------------------------

void PExpr(Node** start, Node** end);

Node* Glue()
{
    return CreateNode(nullptr, &curChain, kRecycledSlots, kRecycledSlots);
}

// n shares the predecessors of start's first successor and becomes one of start's successors: all alternatives of
// a choice share one predecessor set. A node with predecessors of its own is put behind glue first, so that none of
// its links is lost.
void HeadMerge(Node* start, Node* n)
{
    if (n->pred && n->pred->numLinks > 0) {
        Node* const glue = Glue();
        JoinNodes(glue, n);
        n = glue;
    }
    // start must already have its first alternative, because the set is taken from there. n's own
    // set, empty at this point, is released before the shared one takes its place.
    LinkSet* const shared = start->succ->links[1]->pred;
    FreeLinkSet(n->pred);
    n->pred = shared;
    // Each alternative counts as a user: "a | b | c" ends with nUse 3. Without the count, freeing
    // the first of these nodes would take the set away from the others.
    ++shared->nUse;
    AddLink(start->succ, n);
}

// The mirror of HeadMerge: n shares the successors of end's first predecessor.
void TailMerge(Node* n, Node* end)
{
    if (n->succ && n->succ->numLinks > 0) {
        Node* const glue = Glue();
        JoinNodes(n, glue);
        n = glue;
    }
    LinkSet* const shared = end->pred->links[1]->succ;
    FreeLinkSet(n->succ);
    n->succ = shared;
    ++shared->nUse;
    AddLink(end->pred, n);
}

// Takes over the nodes in chain, which FreeSubNetDefs later frees. A second definition of the same
// name takes the name over, while the earlier one stays in defs so that its nodes are still
// released.
void DefineSubNet(NameCell* id, Node* start, Node* end, Node* chain)
{
    auto* const def = new SubNetDef;
    def->netId = id;
    def->net.entryNode = start;
    def->net.exitNode = end;
    def->net.chain = chain;
    def->next = defs;
    defs = def;
    id->subnet = def;
}

void FreeSubNetDefs()
{
    while (defs) {
        SubNetDef* const next = defs->next;
        // With two definitions of one name, only the newer is what the cell points to, so the cell
        // is cleared only by its current owner.
        if (defs->netId->subnet == defs)
            defs->netId->subnet = nullptr;
        FreeNetwork(&defs->net);
        delete defs;
        defs = next;
    }
}

bool StartsFactor(Symbol s)
{
    return s == NAMESYM || s == VARSYM || s == LPAR || s == LBRACE || s == LANGLE || s == LBRAK || s == LTRI;
}

void MakeTriLoop(Node* start, Node* end, Node** loopStart, Node** loopEnd);

// An expression between the current bracket and its closing one (parse error `error` without it).
void PBracketed(Symbol closing, int error, Node** start, Node** end)
{
    GetGrammarSym();
    PExpr(start, end);
    if (symbol != closing)
        PError(error);
    GetGrammarSym();
}

// Expects symbol to be the first symbol of the factor and leaves it on the one after. start and
// end receive the nodes that what comes before and after is to be joined to; they can be the same
// node.
void PFactor(Node** start, Node** end)
{
    Node* s = nullptr;
    Node* e = nullptr;
    switch (symbol) {
    case NAMESYM: {
        // The node must be made before the next symbol is scanned, since a name there replaces
        // ident.
        Node* const node = CreateNode(ident, &curChain, kRecycledSlots, kRecycledSlots);
        GetGrammarSym();
        // The label starts out equal to the model. "a%b" gives model a the label b, "a%%" leaves
        // it without a label, and anything else after the percent sign is parse error 12.
        if (symbol == PERCENT) {
            GetGrammarSym();
            if (symbol == NAMESYM)
                node->label = ident;
            else if (symbol == PERCENT)
                node->label = nullptr;
            else
                PError(12);
            GetGrammarSym();
        }
        *start = *end = node;
        return;
    }
    case VARSYM: {
        if (!ident->subnet)
            Error(23, "PVariable: Variable %s is undefined", ident->name);
        // Each use gets nodes of its own, so joining this one to its surroundings leaves the
        // definition and its other uses unchanged.
        Network const clone = CloneNetwork(ident->subnet->net);
        // The clone's chain is put in front of curChain by way of its last node, so that the
        // clean-up and the final release reach its nodes too.
        Node* last = clone.chain;
        while (last && last->chain)
            last = last->chain;
        if (last) {
            last->chain = curChain;
            curChain = clone.chain;
        }
        *start = clone.entryNode;
        *end = clone.exitNode;
        GetGrammarSym();
        return;
    }
    case LPAR:
        PBracketed(RPAR, 7, start, end);
        return;
    case LBRACE: {
        PBracketed(RBRACE, 9, &s, &e);
        // Zero or more passes: the glue is both entry and exit, so a path can go straight through
        // it or run round s to e and back any number of times.
        Node* const glue = Glue();
        JoinNodes(glue, s);
        JoinNodes(e, glue);
        *start = *end = glue;
        return;
    }
    case LANGLE:
        PBracketed(RANGLE, 10, &s, &e);
        // One or more passes: the link from the end back to the start adds repetition, but every
        // path still runs through the body once.
        JoinNodes(e, s);
        *start = s;
        *end = e;
        return;
    case LBRAK: {
        PBracketed(RBRAK, 8, &s, &e);
        Node* const glue = Glue();
        // Optional: the start links straight to the new end as well as through the body, so a path
        // may skip the body.
        JoinNodes(s, glue);
        JoinNodes(e, glue);
        *start = s;
        *end = glue;
        return;
    }
    case LTRI:
        PBracketed(RTRI, 11, &s, &e);
        MakeTriLoop(s, e, start, end);
        return;
    default:
        PError(3);
    }
}

void PSequence(Node** start, Node** end)
{
    PFactor(start, end);
    while (StartsFactor(symbol)) {
        Node* s = nullptr;
        Node* e = nullptr;
        PFactor(&s, &e);
        JoinNodes(*end, s);
        *end = e;
    }
}

// The new glue at both ends gives the alternatives one common start and one common end, whatever
// kinds of factor they begin and end with.
void PExpr(Node** start, Node** end)
{
    Node* s = nullptr;
    Node* e = nullptr;
    PSequence(&s, &e);
    *start = Glue();
    *end = Glue();
    // The first alternative must be joined at both ends before the loop, because HeadMerge and
    // TailMerge take the sets to share from the first link of start and end.
    JoinNodes(*start, s);
    JoinNodes(e, *end);
    while (symbol == BAR) {
        GetGrammarSym();
        PSequence(&s, &e);
        HeadMerge(*start, s);
        TailMerge(e, *end);
    }
}

void PDefinition()
{
    if (symbol != VARSYM)
        PError(4);
    curId = ident;
    GetGrammarSym();
    if (symbol != EQUALS)
        PError(5);
    GetGrammarSym();
    // The definition collects its nodes on an empty chain of its own, so that DefineSubNet
    // receives just these. The outer chain is put back afterwards.
    Node* const outer = curChain;
    curChain = nullptr;
    Node* s = nullptr;
    Node* e = nullptr;
    PExpr(&s, &e);
    if (symbol != SEMI)
        PError(6);
    GetGrammarSym();
    // The name is bound only after its expression has been read. A variable used inside its own
    // definition therefore means an earlier definition of that name, or is reported as undefined
    // when there is none.
    DefineSubNet(curId, s, e, curChain);
    curChain = outer;
}

// ---- Triphone loops --------------------------------------------------------------------------------------------

// One member of a loop: the node the loop's links enter and the node they leave (the same for a model; the entry
// and exit of a variable's sub-network otherwise) and the parts of its name.
struct LoopMember
{
    Node* entry = nullptr;
    Node* exit = nullptr;
    SplitName name;
};

NameCell* PartOf(std::string const& text)
{
    return text.empty() ? nullptr : GetLabId(text.c_str(), true);
}

// "left-base+right": the right context after the last "+", the left before the first "-".
SplitName SplitTriName(NameCell const* model)
{
    // The right context is cut off first, so a "-" behind the last "+" belongs to the right
    // context and is not taken for the left separator.
    std::string base = model ? model->name : "";
    SplitName split;
    std::size_t const plus = base.rfind('+');
    if (plus != std::string::npos) {
        split.right = PartOf(base.substr(plus + 1));
        base.resize(plus);
    }
    std::size_t const minus = base.find('-');
    if (minus != std::string::npos) {
        split.left = PartOf(base.substr(0, minus));
        base.erase(0, minus + 1);
    }
    split.base = GetLabId(base.c_str(), true);
    return split;
}

// The variable a name part stands for ("$name"), or null.
SubNetDef* VariableOf(NameCell const* part)
{
    if (!part || part->name[0] != '$')
        return nullptr;
    NameCell const* const variable = GetLabId(part->name + 1, false);
    return variable ? variable->subnet : nullptr;
}

// Whether a context accepts a base name: no context accepts anything, a variable every model that directly follows
// its sub-network's entry, any other name only itself.
bool DoesMatch(NameCell const* context, NameCell const* base)
{
    if (!context)
        return true;
    if (SubNetDef const* const variable = VariableOf(context)) {
        LinkSet const* const first = variable->net.entryNode->succ;
        for (int i = 1; first && i <= first->numLinks; ++i) {
            if (first->links[i]->model == base)
                return true;
        }
        return false;
    }
    // Names are compared by cell, not by text, so both sides must have come from GetLabId.
    return context == base;
}

// The real start or end of the loop, reached through single-link glue; the glue passed on the way loses its sets.
Node* ThroughGlue(Node* node, bool forward)
{
    while (!node->model) {
        LinkSet* const next = forward ? node->succ : node->pred;
        // Stops at a branch or just before a model. With S -> S2 -> {a, b}, starting at S returns
        // S2, and S is left without sets for RemoveDiscon to collect.
        if (!next || next->numLinks != 1 || next->links[1]->model)
            return node;
        Node* const following = next->links[1];
        LinkSet*& back = forward ? following->pred : following->succ;
        // The back link has to go as well, or the glue that is kept would still point to the one
        // just stripped.
        DeleteLink(node, back);
        FreeLinkSet(node->succ);
        FreeLinkSet(node->pred);
        node->succ = node->pred = nullptr;
        node = following;
    }
    return node;
}

std::vector<LoopMember> MakeTriList(LinkSet const* members)
{
    std::vector<LoopMember> list;
    for (int i = 1; i <= members->numLinks; ++i) {
        LoopMember member;
        member.entry = member.exit = members->links[i];
        member.name = SplitTriName(members->links[i]->model);
        list.push_back(member);
    }
    return list;
}

// TLOOP_BEGIN and TLOOP_END are added when missing and moved to the last two places; nothing precedes the first
// and nothing follows the second.
void AddTLoopBeginEnd(std::vector<LoopMember>& list)
{
    NameCell* const names[2] = {GetLabId("TLOOP_BEGIN", true), GetLabId("TLOOP_END", true)};
    NameCell* const empty = GetLabId("", true);
    for (int k = 0; k < 2; ++k) {
        LoopMember member;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Found by base name, so the grammar may give these nodes a context: "TLOOP_BEGIN+a"
            // lets the loop start only with members whose base is a.
            if (list[i].name.base == names[k]) {
                member = list[i];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        if (!member.entry) {
            member.entry = member.exit = CreateNode(names[k], &curChain, kRecycledSlots, kRecycledSlots);
            member.name = SplitTriName(names[k]);
        }
        if (k == 0)
            member.name.left = empty;
        else
            member.name.right = empty;
        list.push_back(member);
    }
}

// Members whose base is a variable stand for a clone of its sub-network.
void MakeTriSubNets(std::vector<LoopMember>& list)
{
    for (LoopMember& member : list) {
        SubNetDef const* const variable = VariableOf(member.name.base);
        if (!variable)
            continue;
        Network const clone = CloneNetwork(variable->net);
        Node* last = clone.chain;
        while (last && last->chain)
            last = last->chain;
        if (last) {
            last->chain = curChain;
            curChain = clone.chain;
        }
        member.entry = clone.entryNode;
        member.exit = clone.exitNode;
    }
}

// Cell [i][j] tells whether member j may follow member i, which needs the consent of both: i's
// right context must accept j's base and j's left context i's base. For a-b+c, b-c+a, BEGIN, END
// with plain begin and end nodes, the rows are 0101, 0001, 1101 and 0000.
void CreateJMat(std::vector<LoopMember> const& list)
{
    static std::vector<std::vector<char>> s_matrix;
    int const n = static_cast<int>(list.size());
    s_matrix.assign(static_cast<std::size_t>(n), std::vector<char>(static_cast<std::size_t>(n), 0));
    jmat = &s_matrix;
    jmRows = jmCols = n;
    int const begin = n - 2;
    int const end = n - 1;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            SplitName const& from = list[std::size_t(i)].name;
            SplitName const& to = list[std::size_t(j)].name;
            bool follows = false;
            // Nothing leaves the end and nothing enters the beginning, so the end's row and the
            // beginning's column are all zero.
            if (i == end || j == begin)
                follows = false;
            else if (i == begin)
                follows = DoesMatch(from.right, to.base);
            else if (j == end)
                follows = DoesMatch(to.left, from.base);
            else
                follows = DoesMatch(from.right, to.base) && DoesMatch(to.left, from.base);
            s_matrix[std::size_t(i)][std::size_t(j)] = follows;
        }
    }
}

// One set per distinct row of the matrix (successors) or column (predecessors), shared by the members with it.
void MakeLinks(std::vector<LoopMember>& list, bool successors)
{
    int const n = static_cast<int>(list.size());
    auto const joined = [successors](int i, int j) {
        return successors ? (*jmat)[std::size_t(i)][std::size_t(j)] : (*jmat)[std::size_t(j)][std::size_t(i)];
    };
    std::vector<LinkSet*> made(static_cast<std::size_t>(n), nullptr);
    for (int i = 0; i < n; ++i) {
        Node* const node = successors ? list[std::size_t(i)].exit : list[std::size_t(i)].entry;
        LinkSet*& slot = successors ? node->succ : node->pred;
        LinkSet* set = nullptr;
        // Only earlier members are searched, as these already have their sets. A row equal to an
        // earlier one reuses that set and adds a user instead of storing the same links again.
        for (int k = 0; k < i && !set; ++k) {
            bool same = true;
            for (int j = 0; j < n && same; ++j)
                same = joined(i, j) == joined(k, j);
            if (same)
                set = made[std::size_t(k)];
        }
        if (set) {
            ++set->nUse;
        } else {
            int count = 0;
            for (int j = 0; j < n; ++j)
                count += joined(i, j);
            set = CreateLinkSet(count);
            for (int j = 0; j < n; ++j) {
                if (joined(i, j))
                    set->links[++set->numLinks] = successors ? list[std::size_t(j)].entry : list[std::size_t(j)].exit;
            }
        }
        // The member's previous set is let go only here; other nodes may still use it, in which
        // case just its count drops.
        FreeLinkSet(slot);
        slot = set;
        made[std::size_t(i)] = set;
    }
}

// Replaces the free choice between start and end by links that respect the members' contexts. The
// result starts at the loop's beginning node and ends at its end node.
void MakeTriLoop(Node* start, Node* end, Node** loopStart, Node** loopEnd)
{
    Node* const first = ThroughGlue(start, true);
    Node* const last = ThroughGlue(end, false);
    // Both ends must be glue with links inward, and the number of members entered must equal the
    // number left.
    if (first->model || last->model || !first->succ || !last->pred || first->succ->numLinks != last->pred->numLinks)
        Error(22, "MakeTriLoop: Incorrectly formed tri-loop detected");
    // The members are copied into the list before the sets that name them are freed.
    std::vector<LoopMember> list = MakeTriList(first->succ);
    // The members leave the loop's glue, whose sets go.
    for (LoopMember const& member : list) {
        // Alternatives usually share these sets, so the first member's turn may already have
        // removed the link; DeleteLink then finds nothing and does no harm.
        DeleteLink(first, member.entry->pred);
        DeleteLink(last, member.exit->succ);
    }
    FreeLinkSet(first->succ);
    FreeLinkSet(first->pred);
    FreeLinkSet(last->succ);
    FreeLinkSet(last->pred);
    first->succ = first->pred = last->succ = last->pred = nullptr;
    AddTLoopBeginEnd(list);
    MakeTriSubNets(list);
    // The matrix needs the beginning and end in place, and the links need the entry and exit nodes
    // that MakeTriSubNets sets, so these steps cannot be reordered.
    CreateJMat(list);
    MakeLinks(list, true);
    MakeLinks(list, false);
    *loopStart = list[list.size() - 2].entry;
    *loopEnd = list.back().exit;
}

// ---- Clean-up --------------------------------------------------------------------------------------------------

void Unlink(Node* node)
{
    for (int i = 1; node->succ && i <= node->succ->numLinks; ++i) {
        if (Node* const next = node->succ->links[i]; next != node && next->pred)
            DeleteLink(node, next->pred);
    }
    for (int i = 1; node->pred && i <= node->pred->numLinks; ++i) {
        if (Node* const previous = node->pred->links[i]; previous != node && previous->succ)
            DeleteLink(node, previous->succ);
    }
}

// The entry and exit are exempt: they naturally lack links on one side and must survive.
bool IsDisconnected(Network const& net, Node const* node)
{
    return node != net.entryNode && node != net.exitNode &&
           (!node->succ || !node->pred || node->succ->numLinks == 0 || node->pred->numLinks == 0);
}

void RemoveDiscon(Network* net)
{
    bool removed = true;
    // Removing a node can leave its neighbour without links, so passes repeat until one removes
    // nothing. In a -> b -> c with nothing after c, c goes first, then b, then a.
    while (removed) {
        removed = false;
        Node* kept = nullptr;
        for (Node* node = net->chain; node;) {
            Node* const next = node->chain;
            if (IsDisconnected(*net, node)) {
                Unlink(node);
                FreeNode(node);
                removed = true;
            } else {
                // Kept nodes are prepended to the new chain, which reverses the order on each
                // pass. Nothing may rely on the order of the chain.
                node->chain = kept;
                kept = node;
            }
            node = next;
        }
        net->chain = kept;
    }
}

bool AllModels(LinkSet const* set)
{
    for (int i = 1; set && i <= set->numLinks; ++i) {
        if (!set->links[i]->model)
            return false;
    }
    return true;
}

// Glue can go when all its neighbours on at least one side are models; an empty or missing side
// counts as such. Glue between other glue has to wait for a later pass.
bool CanCompact(Node const* glue)
{
    return AllModels(glue->succ) || AllModels(glue->pred);
}

// For every neighbour on one side of the glue (its predecessors, whose successor sets are looked at, or the
// reverse), the glue is replaced by the glue's neighbours on the other side.
void Bypass(Node* glue, bool predecessors)
{
    LinkSet* const neighbours = predecessors ? glue->pred : glue->succ;
    LinkSet* const beyond = predecessors ? glue->succ : glue->pred;
    auto const setOf = [predecessors](Node* node) -> LinkSet*& { return predecessors ? node->succ : node->pred; };
    for (int i = 1; neighbours && i <= neighbours->numLinks; ++i) {
        Node* const neighbour = neighbours->links[i];
        LinkSet*& set = setOf(neighbour);
        if (set->nUse < 0)
            continue; // a shared set already handled
        // The glue is the set's only link, so the neighbour can simply share the set beyond it
        // instead of copying the links.
        if (set->numLinks == 1) {
            FreeLinkSet(set);
            set = beyond;
            ++beyond->nUse;
            continue;
        }
        LinkSet* const old = set;
        DeleteLink(glue, old);
        LinkSet* const merged = MergeLinks(beyond, old);
        // The users of a shared set all link to the glue, so they are all among these neighbours.
        // They are switched to the merged set together, which also takes over the count, and the
        // old set can then be released outright.
        if (old->nUse > 1) {
            for (int k = 1; k <= neighbours->numLinks; ++k) {
                if (setOf(neighbours->links[k]) == old)
                    setOf(neighbours->links[k]) = merged;
            }
            if (merged != old) {
                merged->nUse = old->nUse;
                ReleaseLinkSet(old);
            }
            // A negative count marks the set as done, so its other users skip it in this loop
            // instead of merging it again. The closing loop turns it back, for example from -3 to
            // 3; until then the set must not be freed.
            merged->nUse = -merged->nUse;
        } else {
            set = merged;
            if (merged != old)
                ReleaseLinkSet(old);
        }
    }
    for (int i = 1; neighbours && i <= neighbours->numLinks; ++i) {
        LinkSet* const set = setOf(neighbours->links[i]);
        if (set->nUse < 0)
            set->nUse = -set->nUse;
    }
}

void CompactGlueNode(Node* glue)
{
    if (glue->succ && glue->pred) {
        // Both directions are needed to keep the links mirrored: first the predecessors learn the
        // glue's successors, then the successors its predecessors. The glue's own sets stay intact
        // until FreeNode gives up its share.
        Bypass(glue, true);
        Bypass(glue, false);
        return;
    }
    Unlink(glue);
}

void RemoveGlue(Network* net)
{
    bool left = true;
    bool compacted = true;
    // Removing one glue node may make another removable, so passes go on while glue is left and
    // the last pass achieved something. Glue that never qualifies stays in the network.
    while (left && compacted) {
        left = false;
        compacted = false;
        Node* kept = nullptr;
        for (Node* node = net->chain; node;) {
            Node* const next = node->chain;
            if (!node->model && node != net->entryNode && node != net->exitNode) {
                if (CanCompact(node)) {
                    CompactGlueNode(node);
                    FreeNode(node);
                    compacted = true;
                    node = next;
                    continue;
                }
                left = true;
            }
            node->chain = kept;
            kept = node;
            node = next;
        }
        net->chain = kept;
    }
}

// Every link has its mirror: a node's successor lists it among its predecessors and the reverse. The parser and the
// clean-up keep it so; a grammar that broke it would leave links to freed nodes.
void CheckLinks(Network const& net)
{
    for (Node const* node = net.chain; node; node = node->chain) {
        for (int i = 1; node->succ && i <= node->succ->numLinks; ++i) {
            Node const* const next = node->succ->links[i];
            if (!next->pred || !Contains(next->pred, node))
                Error(999, "ParseNetwork: Link without its mirror");
        }
        for (int i = 1; node->pred && i <= node->pred->numLinks; ++i) {
            Node const* const previous = node->pred->links[i];
            if (!previous->succ || !Contains(previous->succ, node))
                Error(999, "ParseNetwork: Link without its mirror");
        }
    }
}

// Trims the sets to the links they hold, since the network is now complete. A shared set is met
// several times, but after the first it already has its final size.
void ShrinkLinkSets(Network const& net)
{
    for (Node* node = net.chain; node; node = node->chain) {
        if (node->succ)
            ResizeLinkSet(node->succ, node->succ->numLinks);
        if (node->pred)
            ResizeLinkSet(node->pred, node->pred->numLinks);
    }
    // The free list's sets were taken off the counters when they were put there, so they are
    // deleted here without counting them again.
    while (freeLS) {
        LinkSet* const next = static_cast<LinkSet*>(freeLS->aux);
        LipsyncMemoryManager::free(freeLS->links);
        delete freeLS;
        freeLS = next;
    }
}

} // namespace

Network ParseNetwork(char const* name, LipSyncConfigAdaptor& adaptor)
{
    std::istringstream stream;
    // Declared after the stream and so destroyed before it, which means f never points to a stream
    // that is gone, even when an error is thrown.
    ScanScope const scope(stream);
    InitScan(name, adaptor, stream);
    GetGrammarSym();
    // Definitions come first; the opening parenthesis of the main expression ends them.
    while (symbol != LPAR) {
        if (symbol == ENDSYM)
            PError(1);
        PDefinition();
    }
    GetGrammarSym();
    curChain = nullptr;
    Network net;
    net.entryNode = CreateNode(GetLabId("ENTER", true), &curChain, kRecycledSlots, 1);
    net.exitNode = CreateNode(GetLabId("EXIT", true), &curChain, 1, kRecycledSlots);
    Node* start = nullptr;
    Node* end = nullptr;
    PExpr(&start, &end);
    JoinNodes(net.entryNode, start);
    JoinNodes(end, net.exitNode);
    if (symbol != RPAR)
        PError(7);
    GetGrammarSym();
    if (symbol != ENDSYM)
        PError(2);
    // The main network holds only clones of the definitions, so these can be freed before the
    // clean-up starts.
    FreeSubNetDefs();
    net.chain = curChain;
    curChain = nullptr;
    CheckLinks(net);
    // Disconnected nodes go before the glue, so that Bypass does not have to deal with stripped
    // nodes left behind by triphone loops.
    RemoveDiscon(&net);
    RemoveGlue(&net);
    CheckLinks(net);
    ShrinkLinkSets(net);
    return net;
}

// Prepends the node to the chain; the label starts as the model. A slot count of 0 leaves that set
// null, and a null model makes the node glue.
Node* CreateNode(NameCell* model, Node** chain, int succSlots, int predSlots)
{
    auto* const node = new Node;
    node->model = node->label = model;
    node->succ = succSlots > 0 ? CreateLinkSet(succSlots) : nullptr;
    node->pred = predSlots > 0 ? CreateLinkSet(predSlots) : nullptr;
    node->chain = *chain;
    *chain = node;
    ++numNodes;
    return node;
}

void FreeNode(Node* node)
{
    // Only the node's share of its sets is given up. Links that other nodes hold to it are not
    // touched, so the caller must have removed them or be freeing those nodes as well.
    FreeLinkSet(node->succ);
    FreeLinkSet(node->pred);
    delete node;
    --numNodes;
}

// Writes both directions of the link and creates missing sets. Joining the same pair twice changes
// nothing.
void JoinNodes(Node* from, Node* to)
{
    if (!Contains(Links(from->succ), to))
        AddLink(from->succ, to);
    if (!Contains(Links(to->pred), from))
        AddLink(to->pred, from);
}

LinkSet* CreateLinkSet(int capacity)
{
    LinkSet* set = nullptr;
    // A small request may get more than it asked for: asking for 1 slot returns a set of 10 when
    // one is waiting.
    if (capacity <= kRecycledSlots && freeLS) {
        set = freeLS;
        freeLS = static_cast<LinkSet*>(set->aux);
        set->maxLinks = kRecycledSlots;
    } else {
        set = new LinkSet;
        set->maxLinks = static_cast<short>(std::max(capacity, 0));
        // One slot more than the capacity, because links are numbered from 1 and slot 0 stays
        // unused.
        set->links = static_cast<Node**>(
            LipsyncMemoryManager::calloc(static_cast<unsigned long>(set->maxLinks) + 1, sizeof(Node*)));
        if (!set->links)
            Error(2, "CreateLinkSet: Cannot allocate Link Array[%d]", capacity);
    }
    set->nUse = 1;
    set->numLinks = 0;
    set->aux = nullptr;
    ++numLinkSets;
    numLinks += set->maxLinks;
    return set;
}

void FreeLinkSet(LinkSet* set)
{
    if (!set)
        return;
    if (set->nUse >= 2) {
        --set->nUse;
        return;
    }
    --numLinkSets;
    numLinks -= set->maxLinks;
    // Only sets with exactly this many slots are kept, since CreateLinkSet relies on that size
    // when it reuses one. A set that has grown to 20 or been made with 4 is deleted.
    if (set->maxLinks == kRecycledSlots) {
        set->aux = freeLS;
        set->nUse = 0;
        set->numLinks = 0;
        freeLS = set;
        return;
    }
    LipsyncMemoryManager::free(set->links);
    delete set;
}

void ResizeLinkSet(LinkSet* set, int capacity)
{
    // The set itself stays, as nodes still point to it; only its array goes.
    if (capacity <= 0) {
        LipsyncMemoryManager::free(set->links);
        set->links = nullptr;
        numLinks -= set->maxLinks;
        set->numLinks = 0;
        set->maxLinks = 0;
        return;
    }
    auto* const links = static_cast<Node**>(
        LipsyncMemoryManager::realloc(set->links, (static_cast<unsigned long>(capacity) + 1) * sizeof(Node*)));
    if (!links)
        Error(2, "ResizeLinkSet: Cannot resize LinkSet from %d to %d", set->maxLinks, capacity);
    numLinks += capacity - set->maxLinks;
    set->links = links;
    set->maxLinks = static_cast<short>(capacity);
    // Shrinking below the number of links drops those at the end.
    if (set->numLinks > capacity)
        set->numLinks = static_cast<short>(capacity);
}

// Closes the gap and keeps the order of the others. Only the first occurrence goes; a null set or
// an absent node is no error.
void DeleteLink(Node* node, LinkSet* set)
{
    for (int i = 1; set && i <= set->numLinks; ++i) {
        if (set->links[i] != node)
            continue;
        for (int k = i; k < set->numLinks; ++k)
            set->links[k] = set->links[k + 1];
        --set->numLinks;
        return;
    }
}

// The clones' addresses are left in the originals' aux pointers and serve to translate links, so
// every link must lead to a node in net's chain. The originals' aux is overwritten.
Network CloneNetwork(Network const& net)
{
    Node* chain = nullptr;
    for (Node* node = net.chain; node; node = node->chain) {
        Node* const clone = CreateNode(node->model, &chain, 0, 0);
        clone->label = node->label;
        node->aux = clone;
    }
    // Copies a set once and gives the copy to every node of the chain that shares it.
    auto const copySets = [&net](bool successors, char const* overwriting, char const* count) {
        auto const setOf = [successors](Node* node) -> LinkSet*& { return successors ? node->succ : node->pred; };
        for (Node* node = net.chain; node; node = node->chain) {
            LinkSet* const original = setOf(node);
            Node* const clone = static_cast<Node*>(node->aux);
            // A clone that already has its set received it from an earlier node sharing the same
            // original.
            if (!original || setOf(clone))
                continue;
            LinkSet* const copy = CreateLinkSet(original->maxLinks);
            for (int i = 1; i <= original->numLinks; ++i)
                copy->links[++copy->numLinks] = static_cast<Node*>(original->links[i]->aux);
            setOf(clone) = copy;
            if (original->nUse <= 1)
                continue;
            int sharers = 1;
            for (Node* other = net.chain; other; other = other->chain) {
                if (other == node || setOf(other) != original)
                    continue;
                if (setOf(static_cast<Node*>(other->aux)))
                    Error(999, "%s", overwriting);
                setOf(static_cast<Node*>(other->aux)) = copy;
                ++sharers;
            }
            // If the count differs, some user of the set is not in this chain, and the copy's use
            // count would be wrong.
            if (sharers != original->nUse)
                Error(999, count, sharers, original->nUse);
            copy->nUse = original->nUse;
        }
    };
    copySets(true, "CloneNetwork: Overwriting a succ linkset", "CloneNetwork: shared succ linkset count %d vs %d");
    copySets(false, "CloneNetwork: Overwriting a pred linkset", "CloneNetwork: shared pred linkset count %d vs %d");
    Network clone;
    clone.entryNode = static_cast<Node*>(net.entryNode->aux);
    clone.exitNode = static_cast<Node*>(net.exitNode->aux);
    clone.chain = chain;
    return clone;
}

// Shared sets go with their last user, so nodes outside the chain must not be linked to those in
// it.
void FreeNetwork(Network* net)
{
    for (Node* node = net->chain; node;) {
        Node* const next = node->chain;
        FreeNode(node);
        node = next;
    }
    net->chain = net->entryNode = net->exitNode = nullptr;
}

int NumNodes()
{
    return numNodes;
}

int NumLinkSets()
{
    return numLinkSets;
}

int NumLinkSlots()
{
    return numLinks;
}

// Forgets the lists without freeing what they lead to. Nodes and sets made before the call must
// not be freed through this code afterwards, as that would take the counters below zero.
void Parse_reset_globals() noexcept
{
    numNodes = 0;
    numLinkSets = 0;
    numLinks = 0;
    freeLS = nullptr;
    defs = nullptr;
    ident = nullptr;
    inlyne[0] = '\0';
    ch = ' ';
    curpos = 0;
    curlen = 0;
    symbol = ENDSYM;
    f = nullptr;
    curChain = nullptr;
    curId = nullptr;
    jmat = nullptr;
    jmRows = 0;
    jmCols = 0;
}

} // namespace LS
