// A host started on a thread of its own. The JVM takes tens of milliseconds to start; the game
// meanwhile loads and draws its first scene, which makes no host call. A call made before the
// host is up waits for it, so calls reach the host in the order they were made and each gets its
// own answer.
#include <future>

#include "engine/core/StartupTimeline.h"
#include "engine/host/JavaHost.h"

namespace engine {

namespace {

class StartingHost final : public JavaHost {
public:
    explicit StartingHost(std::function<std::unique_ptr<JavaHost>()> start) {
        auto run = [start = std::move(start)]() -> std::unique_ptr<JavaHost> {
            try {
                timeline::Scoped timed("host start");
                return start();
            } catch (const std::exception& e) {
                // The game goes on without a host: host calls do nothing, and the first one says why.
                return std::make_unique<NullJavaHost>(e.what());
            }
        };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        constexpr auto policy = std::launch::deferred;  // no threads: started by the first call
#else
        constexpr auto policy = std::launch::async;
#endif
        starting_ = std::async(policy, std::move(run));
    }
    // A game that quits before its host is up waits for the start to end before it goes.
    ~StartingHost() override {
        if (starting_.valid()) starting_.wait();
    }

    void WaitUntilUp() override { Host(); }
    std::string Description() const override { return Host().Description(); }
    Value CallActivity(std::string_view method, const ValueList& args) override {
        return Host().CallActivity(method, args);
    }
    Value CallActivityStatic(std::string_view method, const ValueList& args) override {
        return Host().CallActivityStatic(method, args);
    }

private:
    JavaHost& Host() const {
        std::call_once(ready_, [this] { host_ = starting_.get(); });
        return *host_;
    }

    mutable std::future<std::unique_ptr<JavaHost>> starting_;
    mutable std::once_flag ready_;
    mutable std::unique_ptr<JavaHost> host_;
};

}  // namespace

std::unique_ptr<JavaHost> StartHostInBackground(std::function<std::unique_ptr<JavaHost>()> start) {
    return std::make_unique<StartingHost>(std::move(start));
}

}  // namespace engine
