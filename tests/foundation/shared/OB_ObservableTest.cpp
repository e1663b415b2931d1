/*
 * Tests how an observable walks its list of observers, above all when the list changes during the
 * walk. Recorders append their name and the received value to a shared log, so that one comparison
 * checks who was called, in which order and by which notification. A recorder can also run an
 * action while it is being called, and the tests use this to detach, destroy or attach observers,
 * to start a nested notification or to throw.
 */
#include "foundation/shared/OB_Observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Change
{
    int value;
};

class ChangeObserverInterface
{
public:
    virtual ~ChangeObserverInterface() = default;
    virtual void OnUpdateChange(const Change& data) = 0;
};

using ChangeObservable = OB_Observable<ChangeObserverInterface, const Change, &ChangeObserverInterface::OnUpdateChange>;

// The log is borrowed and shared between recorders, so it has to outlive them. That is why each
// test declares it first.
class Recorder : public ChangeObserverInterface
{
public:
    Recorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

    void OnUpdateChange(const Change& data) override
    {
        // Logged before the action runs, so the call is on record even if the action throws, and
        // nested calls appear after the one that caused them.
        m_log->push_back(m_name + std::to_string(data.value));
        if (m_action)
            m_action();
    }

    // Optional. It runs in the middle of UpdateAllObserver, which makes it the place to change the
    // list during a walk.
    std::function<void()> m_action;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

struct NotifyCase
{
    // Used as the last part of the test's name, so it should consist of letters and digits.
    const char* name;
    std::vector<int> attached; // indexes into A, B, C
    int sender;                // -1: no sender
    std::vector<std::string> expected;
};

class OB_ObservableNotify : public ::testing::TestWithParam<NotifyCase>
{
};

TEST_P(OB_ObservableNotify, CallsEveryObserverButSenderInAttachOrder)
{
    const NotifyCase& c = GetParam();
    std::vector<std::string> log;
    Recorder observers[] = {{"A", &log}, {"B", &log}, {"C", &log}};
    ChangeObservable observable;
    // An index may occur twice, which attaches the same observer a second time.
    for (int index : c.attached)
        observable.AttachObserver(&observers[index]);
    const Change change{7};
    observable.UpdateAllObserver(c.sender < 0 ? nullptr : &observers[c.sender], change);
    EXPECT_EQ(log, c.expected);
}

// Attaching twice means being called twice, and a sender is skipped at each of its entries: with
// A, B, A attached, sender B gives A7 A7 and sender A gives only B7. A sender that is not attached
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, OB_ObservableNotify,
                         ::testing::Values(NotifyCase{"NoSender", {0, 1, 2}, -1, {"A7", "B7", "C7"}},
                                           NotifyCase{"SenderExcluded", {0, 1, 2}, 1, {"A7", "C7"}},
                                           NotifyCase{"TwiceAttachedCalledTwice", {0, 1, 0}, 1, {"A7", "A7"}},
                                           NotifyCase{"TwiceAttachedSenderSkippedEachTime", {0, 1, 0}, 0, {"B7"}},
                                           NotifyCase{"SenderNotAttached", {1, 2}, 0, {"B7", "C7"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OB_Observable, DetachRemovesOnlyFirstEntry)
{
    std::vector<std::string> log;
    Recorder a("A", &log), b("B", &log);
    ChangeObservable observable;
    observable.AttachObserver(&a);
    observable.AttachObserver(&b);
    observable.AttachObserver(&a);
    // The list A, B, A loses one A per call, so two calls are needed to undo two attachments.
    observable.DetachObserver(&a);
    observable.DetachObserver(&a);
    observable.DetachObserver(&a); // no entry left: nothing happens
    observable.UpdateAllObserver(nullptr, Change{1});
    EXPECT_EQ(log, (std::vector<std::string>{"B1"}));
}

TEST(OB_Observable, ObserverDetachedDuringNotificationIsNotCalledAfterwards)
{
    std::vector<std::string> log;
    Recorder a("A", &log), b("B", &log), c("C", &log);
    ChangeObservable observable;
    observable.AttachObserver(&a);
    observable.AttachObserver(&b);
    observable.AttachObserver(&c);
    // B comes after A in the list and has not been reached when A detaches it, so the running walk
    // must pass over it and still go on to C.
    a.m_action = [&] { observable.DetachObserver(&b); };
    observable.UpdateAllObserver(nullptr, Change{1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "C1"}));

    log.clear();
    // Without the action, the second walk shows that B was removed for good and not just skipped
    // once.
    a.m_action = nullptr;
    observable.UpdateAllObserver(nullptr, Change{2});
    EXPECT_EQ(log, (std::vector<std::string>{"A2", "C2"}));
}

TEST(OB_Observable, ObserverMayDestroyAnotherOneDuringNotification)
{
    std::vector<std::string> log;
    Recorder a("A", &log);
    auto b = std::make_unique<Recorder>("B", &log);
    ChangeObservable observable;
    observable.AttachObserver(&a);
    observable.AttachObserver(b.get());
    a.m_action = [&] {
        // Detaching has to come before destroying: the walk goes on after this action and must not
        // touch the dead observer. After reset, b.get() would no longer give the pointer to
        // detach.
        observable.DetachObserver(b.get());
        b.reset();
    };
    observable.UpdateAllObserver(nullptr, Change{1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1"}));
}

TEST(OB_Observable, ObserverAttachedDuringNotificationWaitsForTheNextOne)
{
    std::vector<std::string> log;
    Recorder a("A", &log), b("B", &log);
    ChangeObservable observable;
    observable.AttachObserver(&a);
    // Enough attachments to make the list grow while it is walked.
    int attachments = 0;
    a.m_action = [&] {
        if (attachments++ == 0) {
            for (int i = 0; i < 64; ++i)
                observable.AttachObserver(&b);
        }
    };
    observable.UpdateAllObserver(nullptr, Change{1});
    EXPECT_EQ(log, (std::vector<std::string>{"A1"}));

    log.clear();
    // A is the sender and is left out, so the 64 entries are all from B, one for each attachment
    // made during the first walk.
    observable.UpdateAllObserver(&a, Change{2});
    EXPECT_EQ(log.size(), 64u);
}

TEST(OB_Observable, NestedNotificationsSeeDetachmentsOfEachOther)
{
    std::vector<std::string> log;
    Recorder a("A", &log), b("B", &log), c("C", &log);
    ChangeObservable observable;
    observable.AttachObserver(&a);
    observable.AttachObserver(&b);
    observable.AttachObserver(&c);
    bool nested = false;
    // The outer walk logs A1, then the inner one skips A as its sender and logs B9, where B
    // detaches C. Back in the outer walk B1 follows, and detaching C again does nothing.
    a.m_action = [&] {
        if (nested)
            return;
        nested = true;
        observable.UpdateAllObserver(&a, Change{9});
    };
    b.m_action = [&] { observable.DetachObserver(&c); };
    observable.UpdateAllObserver(nullptr, Change{1});
    // The inner walk tells B, which detaches C: neither walk calls C.
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B9", "B1"}));

    log.clear();
    a.m_action = nullptr;
    b.m_action = nullptr;
    // Attaching C again after both walks must give a working entry, with no trace of the earlier
    // detachment.
    observable.AttachObserver(&c);
    observable.UpdateAllObserver(nullptr, Change{3});
    EXPECT_EQ(log, (std::vector<std::string>{"A3", "B3", "C3"}));
}

TEST(OB_Observable, ExceptionFromObserverLeavesListUsable)
{
    std::vector<std::string> log;
    Recorder a("A", &log), b("B", &log);
    ChangeObservable observable;
    observable.AttachObserver(&a);
    observable.AttachObserver(&b);
    // A detaches itself and then throws, so the walk ends early with a removal still pending. The
    // observable must leave its walking state even then, or later changes would be handled as if a
    // walk were running.
    a.m_action = [&] {
        observable.DetachObserver(&a);
        throw std::runtime_error("observer failed");
    };
    EXPECT_THROW(observable.UpdateAllObserver(nullptr, Change{1}), std::runtime_error);
    log.clear();
    observable.DetachObserver(&b); // not in the middle of a walk any more: removed at once
    observable.AttachObserver(&b);
    observable.UpdateAllObserver(nullptr, Change{2});
    // A stays detached although its walk never finished.
    EXPECT_EQ(log, (std::vector<std::string>{"B2"}));
}

TEST(OB_Observable, AttachRefusesNullObserver)
{
    ChangeObservable observable;
    // UpdateAllObserver uses a null pointer to mean "no sender", so null cannot also stand for an
    // observer.
    EXPECT_THROW(observable.AttachObserver(nullptr), std::invalid_argument);
}

} // namespace
