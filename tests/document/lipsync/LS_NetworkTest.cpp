/*
 * Parses small grammar texts with LS::ParseNetwork and checks the node graph that comes out. Parse
 * puts the text behind the stream name "grammar" through the adaptor's hook, so a test needs no
 * file. The result is walked along the chain pointers and flattened to "from>to" strings, which
 * are compared as sets and so do not depend on node or link order. The later tests cover labels,
 * the status and message of refused grammars, and the sharing and freeing of link sets.
 */
#include "LipSyncTestSupport.h"

#include "document/lipsync/LS_Labels.h"
#include "document/lipsync/LS_Network.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/NameCell.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace LS_NetworkTest {

using Table = LipSyncConfigAdaptor::StreamTable;

LS::Network Parse(std::string const& grammar)
{
    // The override holds a pointer to this table, so the table is declared first and is destroyed
    // after the override ends.
    Table const table{{"grammar", grammar}};
    UT_Hook<Table const*>::ScopedOverride const streams(LipSyncConfigAdaptor::StreamsHook(), &table);
    LipSyncConfigAdaptor adaptor;
    return LS::ParseNetwork("grammar", adaptor);
}

std::string NameOf(LS::Node const* node)
{
    // A node without a model gets a name that no expected set contains, so leftover glue makes the
    // comparison fail.
    return node->model ? node->model->name : "(glue)";
}

// Every link as "from>to", by model name.
std::set<std::string> Edges(LS::Network const& net)
{
    // A set drops duplicates, so a link stored twice does not show here; the numLinks checks on
    // the built-in grammar would catch it.
    std::set<std::string> edges;
    for (LS::Node const* node = net.chain; node; node = node->chain) {
        // Links are numbered from 1, and succ is null for a node that nothing follows.
        for (int i = 1; node->succ && i <= node->succ->numLinks; ++i)
            edges.insert(NameOf(node) + ">" + NameOf(node->succ->links[i]));
    }
    return edges;
}

int CountNodes(LS::Network const& net)
{
    int count = 0;
    for (LS::Node const* node = net.chain; node; node = node->chain)
        ++count;
    return count;
}

TEST(LipSyncNetwork, TheBuiltInGrammarIsAFreeLoopOfTheEightModels)
{
    LipSyncRun run;
    LipSyncConfigAdaptor adaptor;
    std::istringstream stream;
    adaptor.get_stream("network", stream);
    EXPECT_EQ(stream.str().size(), 48u);
    LS::Network const net = LS::ParseNetwork("network", adaptor);
    // Eight models plus ENTER and EXIT.
    EXPECT_EQ(CountNodes(net), 10);
    std::string const models = "ABCDEFGX";
    // This builds 80 edges: 8 from ENTER, 8 to EXIT and 64 between models, each model's link to
    // itself included.
    std::set<std::string> expected;
    for (char from : models) {
        expected.insert(std::string("ENTER>") + from);
        expected.insert(std::string(1, from) + ">EXIT");
        for (char to : models)
            expected.insert(std::string(1, from) + ">" + to);
    }
    EXPECT_EQ(Edges(net), expected);
    for (LS::Node const* node = net.chain; node; node = node->chain) {
        ASSERT_TRUE(node->model) << "no glue is left";
        EXPECT_EQ(node->label, node->model);
    }
    EXPECT_EQ(net.entryNode->succ->numLinks, 8);
    EXPECT_EQ(net.exitNode->pred->numLinks, 8);
}

TEST(LipSyncNetwork, GrammarsBecomeNetworks)
{
    struct Case
    {
        char const* grammar;
        std::set<std::string> edges;
    };
    // Braces mean zero or more, which gives ENTER>EXIT and A>A; square brackets mean optional;
    // angle brackets mean one or more, hence D>D but no way past D. Double angle brackets add the
    // TLOOP nodes and join names by context: x-a+b may be followed by a-b+x because its right
    // context b is the next centre and its centre a is the next left context. The reverse order
    // does not match, so that edge is absent.
    Case const cases[] = {
        {"(A)", {"ENTER>A", "A>EXIT"}},
        {"({A})", {"ENTER>A", "ENTER>EXIT", "A>A", "A>EXIT"}},
        {"/* one */ (A /* two\n lines */ B)", {"ENTER>A", "A>B", "B>EXIT"}},
        {"$v = A | B;\n$w = $v C;\n($w | [$v])",
         {"ENTER>A", "ENTER>B", "ENTER>EXIT", "A>C", "B>C", "C>EXIT", "A>EXIT", "B>EXIT"}},
        {"(A | B [C] <D> {E})",
         {"ENTER>A", "ENTER>B", "A>EXIT", "B>C", "B>D", "C>D", "D>D", "D>E", "D>EXIT", "E>E", "E>EXIT"}},
        {"(<< x-a+b | a-b+x >>)",
         {"ENTER>TLOOP_BEGIN", "TLOOP_BEGIN>x-a+b", "TLOOP_BEGIN>a-b+x", "TLOOP_BEGIN>TLOOP_END", "x-a+b>a-b+x",
          "x-a+b>TLOOP_END", "a-b+x>TLOOP_END", "TLOOP_END>EXIT"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.grammar);
        LipSyncRun run;
        EXPECT_EQ(Edges(Parse(c.grammar)), c.edges);
    }
}

TEST(LipSyncNetwork, LabelsCanBeRenamedOrSilenced)
{
    LipSyncRun run;
    // A label mark belongs to the name before it: %% clears the label of A and %other replaces
    // that of B. C keeps its model as label, as do ENTER and EXIT, which reach the last branch
    // too.
    LS::Network const net = Parse("(A %% B %other C)");
    for (LS::Node const* node = net.chain; node; node = node->chain) {
        std::string const model = NameOf(node);
        if (model == "A")
            EXPECT_EQ(node->label, nullptr);
        else if (model == "B")
            EXPECT_STREQ(node->label->name, "other");
        else
            EXPECT_EQ(node->label, node->model);
    }
}

TEST(LipSyncNetwork, BadGrammarsAreRefused)
{
    struct Case
    {
        char const* grammar;
        int status;
        char const* message;
    };
    // An undefined variable has status 23, syntax errors 22. The second case also fixes the echoed
    // line, whose caret stands under B, the last character read.
    Case const cases[] = {
        {"(A $v)", 23, "PVariable: Variable v is undefined"},
        {"(A B", 22, "ParseError: ) expected\n(A B\n   ^  *** Error 7"},
        {"(A) B", 22, "ParseError: Garbage at end of file"},
        {"", 22, "ParseError: Unexpected EOF"},
        {"$v = A\n(A)", 22, "ParseError: ; expected"},
        {"$v A;", 22, "ParseError: = expected"},
        {"A = B;", 22, "ParseError: variable expected"},
        {"(A | )", 22, "ParseError: Factor expected"},
        {"([A)", 22, "ParseError: ] expected"},
        {"({A)", 22, "ParseError: } expected"},
        {"(<A)", 22, "ParseError: > expected"},
        {"(<<A)", 22, "ParseError: >> expected"},
        {"(A % ()", 22, "ParseError: External name expected"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.grammar);
        LipSyncRun run;
        ExpectRecogniserError([&] { Parse(c.grammar); }, c.status, c.message);
    }
    // Parse's override has ended by now, so the name "nowhere" has no text behind it and fails
    // just as the empty grammar does.
    LipSyncRun run;
    LipSyncConfigAdaptor adaptor;
    ExpectRecogniserError([&] { LS::ParseNetwork("nowhere", adaptor); }, 22, "ParseError: Unexpected EOF");
}

TEST(LipSyncNetwork, LinkSetsAreSharedAndRecycled)
{
    LipSyncRun run;
    LS::Network const net = Parse("(A | B | C)");
    // The alternatives share one predecessor set and one successor set.
    LS::Node const* a = nullptr;
    LS::Node const* c = nullptr;
    for (LS::Node const* node = net.chain; node; node = node->chain) {
        if (NameOf(node) == "A")
            a = node;
        if (NameOf(node) == "C")
            c = node;
    }
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->pred, c->pred);
    EXPECT_EQ(a->succ, c->succ);
    // A, B and C each count as one user of the set that leads to EXIT.
    EXPECT_EQ(a->succ->nUse, 3);
    // Three models, ENTER and EXIT; nodes used while parsing have been given back. The same count
    // after FreeNetwork shows that the clone returned all of its own.
    EXPECT_EQ(LS::NumNodes(), 5);
    LS::Network clone = LS::CloneNetwork(net);
    EXPECT_EQ(Edges(clone), Edges(net));
    LS::FreeNetwork(&clone);
    EXPECT_EQ(LS::NumNodes(), 5);
}

} // namespace LS_NetworkTest
