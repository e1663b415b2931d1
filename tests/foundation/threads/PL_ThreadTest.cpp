/*
 * Checks starting, ending and joining threads, and that a mutex keeps other threads out. Most
 * tests put the thread object in an inner scope: its destructor waits for the thread, so the
 * results read after the closing brace are final. Results travel through atomics or through a
 * counter that the mutex guards.
 */
#include "foundation/threads/PL_Mutex.h"
#include "foundation/threads/PL_SimpleThread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct CallRecord
{
    std::atomic<int> calls{0};
    std::atomic<void*> seenArgument{nullptr};
};

// RecordCall's one argument is itself under test, so the record reaches it through this global. A
// test sets it before it makes the thread and clears it once the thread is gone.
CallRecord* g_record = nullptr;

void RecordCall(void* argument)
{
    g_record->calls.fetch_add(1);
    g_record->seenArgument.store(argument);
}

} // namespace

TEST(PL_SimpleThreadTest, StartCallsFunctionOnceWithItsArgument)
{
    CallRecord record;
    g_record = &record;
    int payload = 42;
    {
        PL_SimpleThread thread(&RecordCall, &payload);
        EXPECT_EQ(record.calls.load(), 0) << "nothing runs before Start";
        thread.Start();
        thread.Start(); // a second start while the thread exists is ignored
    }                   // the destructor waits for the thread
    EXPECT_EQ(record.calls.load(), 1);
    EXPECT_EQ(record.seenArgument.load(), &payload);
    g_record = nullptr;
}

TEST(PL_SimpleThreadTest, DestroyingAnUnstartedThreadDoesNothing)
{
    CallRecord record;
    g_record = &record;
    {
        PL_SimpleThread thread(&RecordCall, nullptr);
    }
    EXPECT_EQ(record.calls.load(), 0);
    g_record = nullptr;
}

namespace {

class ExitingThread : public PL_Thread
{
public:
    explicit ExitingThread(std::atomic<int>& stage) : m_stage(stage) {}

protected:
    void Run() override
    {
        // Shows whether Exit unwinds the stack: 1 stored before it plus 10 from this destructor
        // gives the expected 11. Without unwinding the stage would stay at 1; if Exit returned, it
        // would end at 110.
        struct Marker
        {
            std::atomic<int>& stage;
            ~Marker() { stage.fetch_add(10); }
        } marker{m_stage};
        m_stage.store(1);
        Exit();
        m_stage.store(100); // never reached
    }

private:
    std::atomic<int>& m_stage;
};

} // namespace

TEST(PL_ThreadTest, ExitEndsTheThreadAndUnwindsItsStack)
{
    std::atomic<int> stage{0};
    ExitingThread thread(stage);
    thread.Start();
    thread.Wait();
    EXPECT_EQ(stage.load(), 11);
}

TEST(PL_MutexTest, TryLockFailsWhileAnotherThreadHoldsIt)
{
    PL_Mutex mutex;
    ASSERT_EQ(mutex.Lock(), 0);

    struct Probe
    {
        PL_Mutex* mutex;
        // Stays -1 if the thread did not run, so that case is not taken for a refused lock (0).
        std::atomic<int> result{-1};
    } probe{&mutex};
    {
        PL_SimpleThread thread(
            [](void* argument) {
                auto* p = static_cast<Probe*>(argument);
                p->result.store(p->mutex->TryLock() ? 1 : 0);
            },
            &probe);
        thread.Start();
    }
    EXPECT_EQ(probe.result.load(), 0);
    EXPECT_EQ(mutex.Unlock(), 0);
}

TEST(PL_MutexTest, TryLockTakesAFreeMutex)
{
    PL_Mutex mutex;
    ASSERT_TRUE(mutex.TryLock());

    // Held now: another thread must not get it.
    std::atomic<int> otherGot{-1};
    struct Probe
    {
        PL_Mutex* mutex;
        std::atomic<int>* got;
    } probe{&mutex, &otherGot};
    {
        PL_SimpleThread thread(
            [](void* argument) {
                auto* p = static_cast<Probe*>(argument);
                p->got->store(p->mutex->TryLock() ? 1 : 0);
            },
            &probe);
        thread.Start();
    }
    EXPECT_EQ(otherGot.load(), 0);
    EXPECT_EQ(mutex.Unlock(), 0);
}

TEST(PL_MutexTest, LockSerialisesIncrementsFromTwoThreads)
{
    struct Shared
    {
        PL_Mutex mutex;
        // A plain long on purpose of the check: only the mutex keeps the two threads' 20000
        // increments each from overwriting one another, and a lost one leaves the sum below 40000.
        long counter = 0;
    } shared;
    auto work = [](void* argument) {
        auto* s = static_cast<Shared*>(argument);
        for (int i = 0; i < 20000; ++i) {
            s->mutex.Lock();
            ++s->counter;
            s->mutex.Unlock();
        }
    };
    {
        PL_SimpleThread first(work, &shared);
        PL_SimpleThread second(work, &shared);
        first.Start();
        second.Start();
    }
    EXPECT_EQ(shared.counter, 40000);
}
