/*
 * Exercises a replaceable slot, once with raw pointers and once with std::function, which answers
 * a fallback while nothing is installed. Install puts a value in and hands back the one installed
 * before it, so a caller can restore the earlier state by hand. ScopedOverride does both steps for
 * the length of a block. The tests change the slot in one of these ways and then read it through
 * Get and IsInstalled.
 */
#include "foundation/shared/UT_Hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class Greeter
{
public:
    explicit Greeter(std::string word) : m_word(std::move(word)) {}
    const std::string& Word() const { return m_word; }

private:
    std::string m_word;
};

TEST(UT_HookTest, PointerHookAnswersTheFallbackUntilSomethingIsInstalled)
{
    Greeter fallback("fallback");
    UT_Hook<Greeter*> hook(&fallback);
    EXPECT_FALSE(hook.IsInstalled());
    EXPECT_EQ(hook.Get(), &fallback);

    Greeter installed("installed");
    // Install answers what was installed before, not what Get answered: the result is null
    // although the fallback was being shown.
    EXPECT_EQ(hook.Install(&installed), nullptr);
    EXPECT_TRUE(hook.IsInstalled());
    EXPECT_EQ(hook.Get(), &installed);

    // Handing back what Install returned restores the state before, the fallback included.
    EXPECT_EQ(hook.Install(nullptr), &installed);
    EXPECT_FALSE(hook.IsInstalled());
    EXPECT_EQ(hook.Get(), &fallback);
}

TEST(UT_HookTest, HookWithoutFallbackAnswersNullUntilSomethingIsInstalled)
{
    UT_Hook<Greeter*> hook;
    EXPECT_EQ(hook.Get(), nullptr);
    Greeter installed("installed");
    // Declared after hook and installed, so it is destroyed first and both are still alive when it
    // restores the slot.
    const UT_Hook<Greeter*>::ScopedOverride scoped(hook, &installed);
    EXPECT_EQ(hook.Get(), &installed);
}

TEST(UT_HookTest, OverridesNestAndEachRestoresWhatWasInstalledBeforeIt)
{
    Greeter fallback("fallback");
    Greeter outer("outer");
    Greeter inner("inner");
    Greeter started("started");
    UT_Hook<Greeter*> hook(&fallback);
    // Gives the outermost override something to restore, so that the end of the test can tell
    // "started" from the fallback.
    hook.Install(&started);
    {
        const UT_Hook<Greeter*>::ScopedOverride first(hook, &outer);
        EXPECT_EQ(hook.Get()->Word(), "outer");
        {
            const UT_Hook<Greeter*>::ScopedOverride second(hook, &inner);
            EXPECT_EQ(hook.Get()->Word(), "inner");
            // An override to "nothing" shows the fallback, not what it hides.
            const UT_Hook<Greeter*>::ScopedOverride third(hook, nullptr);
            EXPECT_EQ(hook.Get()->Word(), "fallback");
        }
        // The inner overrides ended in reverse order: third put inner back, then second put outer
        // back.
        EXPECT_EQ(hook.Get()->Word(), "outer");
    }
    EXPECT_EQ(hook.Get()->Word(), "started");
}

TEST(UT_HookTest, FunctionHookIsEmptyUntilInstalledAndOverridesRestore)
{
    using Callback = std::function<int(int)>;
    UT_Hook<Callback> hook;
    EXPECT_FALSE(hook.IsInstalled());
    EXPECT_FALSE(static_cast<bool>(hook.Get()));
    {
        const UT_Hook<Callback>::ScopedOverride doubling(hook, [](int value) { return 2 * value; });
        EXPECT_EQ(hook.Get()(21), 42);
        {
            const UT_Hook<Callback>::ScopedOverride negating(hook, [](int value) { return -value; });
            EXPECT_EQ(hook.Get()(21), -21);
        }
        EXPECT_EQ(hook.Get()(21), 42);
    }
    EXPECT_FALSE(hook.IsInstalled());
}

TEST(UT_HookTest, FunctionHookWithFallbackAnswersItWhenNothingIsInstalled)
{
    using Callback = std::function<int()>;
    UT_Hook<Callback> hook([] { return 7; });
    // A fallback can be called through Get but does not count as installed.
    EXPECT_FALSE(hook.IsInstalled());
    EXPECT_EQ(hook.Get()(), 7);
    const UT_Hook<Callback>::ScopedOverride scoped(hook, [] { return 8; });
    EXPECT_EQ(hook.Get()(), 8);
}

} // namespace
