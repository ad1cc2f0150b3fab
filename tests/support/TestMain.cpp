#include "support/TestEnvironment.h"
#include "core/app/XClock.h"
#include "core/app/XDialogs.h"
#include "core/app/XResources.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "proxies/XDSPProxyManager.h"
#include "ui/app/XDisplaySetup.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#if JUCE_LINUX
 #include <X11/Xlib.h>
#endif

namespace
{
    juce::File currentHome;
    std::string savedHome;
    std::string savedTz;
    bool hadHome = false;
    bool hadTz = false;

    void setEnv (const char* name, const std::string& value, bool present)
    {
        if (present)
            setenv (name, value.c_str(), 1);
        else
            unsetenv (name);
    }

    class SandboxListener : public testing::EmptyTestEventListener
    {
        void OnTestStart (const testing::TestInfo&) override
        {
            const char* h = getenv ("HOME");
            hadHome = h != nullptr;
            savedHome = h != nullptr ? h : "";
            const char* t = getenv ("TZ");
            hadTz = t != nullptr;
            savedTz = t != nullptr ? t : "";

            // mkdtemp makes the folder in one step: test processes that ctest
            // runs side by side never share a HOME.
            auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("morix_home_XXXXXX").getFullPathName().toStdString();
            const char* made = mkdtemp (pattern.data());
            currentHome = juce::File (juce::String (juce::CharPointer_UTF8 (made != nullptr ? made : pattern.c_str())));
            setenv ("HOME", currentHome.getFullPathName().toRawUTF8(), 1);
            setenv ("TZ", "UTC", 1);
            tzset();
        }

        void OnTestEnd (const testing::TestInfo&) override
        {
            XClock::XresetHooks();
            XDialogs::XresetResponder();
            XResources::XresetOverride();
            setEnv ("HOME", savedHome, hadHome);
            setEnv ("TZ", savedTz, hadTz);
            tzset();
            currentHome.deleteRecursively();
        }
    };

    // Ends the network singletons after the last test, as the console does at
    // shutdown: the DSP proxy manager, the Lua driver registry, the timer manager (its watchdog thread must not outlive
    // the process's static objects), then the clean-up manager. Every test
    // that queues a proxy command makes the timer manager through the pool.
    class NetShutdownEnvironment : public testing::Environment
    {
        void TearDown() override
        {
            // An animation still running (a drag image sliding back after a
            // drop nobody took) owns a window; it goes while the display is
            // open, not at the framework's shutdown after it closed.
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);

            // The DSP proxy manager (and the proxies it holds) first, as the
            // console does; its maps must not outlive the framework's leak counters.
            // Then the Lua driver registry, which starting a proxy manager makes.
            XDSPProxyManager::deleteInstance();
            XLuaDeviceDriverManager::XdeleteInstance();
            XNetworkTimerManager::XdeleteInstance();
            XNetworkThreadCleanupManager::XdeleteInstance();
        }
    };

    // A process whose tests have all run but which does not end (the
    // framework's shutdown waiting on the display, a thread that does not
    // stop, a static object's destructor) holds its ctest entry until the
    // entry's timeout and says nothing of where it waits. Once the tests have
    // run, the process is given two minutes to end; then every thread's stack
    // is written to the error output (through gdb, where the machine has it)
    // and the process ends as failed.
    constexpr int shutdownGraceSeconds = 120;

    void watchShutdown()
    {
        std::thread ([] {
            std::this_thread::sleep_for (std::chrono::seconds (shutdownGraceSeconds));
            std::fprintf (stderr, "\nThe tests ran, but the process did not end within %d s after them; its threads:\n",
                          shutdownGraceSeconds);
            std::fflush (stderr);
            const auto self = getpid();
            // Where only a process's ancestors may attach to it, the debugger may too.
            prctl (PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
            if (access ("/usr/bin/gdb", X_OK) == 0)
            {
                char pid[32];
                std::snprintf (pid, sizeof (pid), "%d", (int) self);
                const auto child = fork();
                if (child == 0)
                {
                    dup2 (STDERR_FILENO, STDOUT_FILENO);
                    execl ("/usr/bin/gdb", "gdb", "-nx", "-batch", "-p", pid,
                           "-ex", "thread apply all bt", (char*) nullptr);
                    _exit (127);
                }
                if (child > 0)
                {
                    int status = 0;
                    waitpid (child, &status, 0);
                }
            }
            std::fflush (stderr);
            _exit (3);
        }).detach();
    }

   #if JUCE_LINUX
    // The test processes ctest runs side by side share one virtual display.
    // The framework asks the server about the window that holds the keyboard
    // focus and its parents, which may be another process's window closing
    // at that moment; the server then answers BadWindow. Xlib's default
    // handler ends the process on any such error. The console as an
    // application has the framework's own handler, which carries on; a test
    // process gets the same, and says what it ignored.
    int carryOnAfterXError (::Display* display, XErrorEvent* event)
    {
        char text[128] = {};
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));
        std::fprintf (stderr, "X error ignored: %s (request %d, resource 0x%lx)\n",
                      text, (int) event->request_code, (unsigned long) event->resourceid);
        return 0;
    }
   #endif
}

juce::File morixtest::testHome()
{
    return currentHome;
}

void morixtest::setTimeZone (const char* tz)
{
    setenv ("TZ", tz, 1);
    tzset();
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    XStartupObjects::XbuildProcessObjects();
    XensureWindowManagerAtoms();
   #if JUCE_LINUX
    XSetErrorHandler (carryOnAfterXError);
   #endif
    juce::ScopedJuceInitialiser_GUI framework;
    testing::UnitTest::GetInstance()->listeners().Append (new SandboxListener());
    testing::AddGlobalTestEnvironment (new NetShutdownEnvironment());
    const int result = RUN_ALL_TESTS();
    watchShutdown();
    return result;
}
