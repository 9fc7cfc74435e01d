// The host bridge of the browser build: calls go to window.murelHost (web/murel-page.js), and
// murelHost.send(text) comes back here as a host command.
#include "app/web/PageHost.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

namespace murel::web {

namespace {

class PageHost final : public engine::JavaHost {
public:
    std::string Description() const override { return "the page (murelHost)"; }
    engine::Value CallActivity(std::string_view method, const engine::ValueList& args) override {
        return Call(method, args, false);
    }
    engine::Value CallActivityStatic(std::string_view method, const engine::ValueList& args) override {
        return Call(method, args, true);
    }

private:
    static engine::Value Call(std::string_view method, const engine::ValueList& args, bool isStatic) {
        // The arguments as JSON: booleans and numbers as themselves, everything else as text.
        nlohmann::json list = nlohmann::json::array();
        for (const engine::Value& a : args) {
            switch (a.Kind()) {
                case engine::ValueKind::Bool: list.push_back(a.As<bool>()); break;
                case engine::ValueKind::Int32: list.push_back(a.As<std::int32_t>()); break;
                case engine::ValueKind::Int64: list.push_back(a.As<std::int64_t>()); break;
                case engine::ValueKind::Float: list.push_back(a.As<float>()); break;
                case engine::ValueKind::Double: list.push_back(a.As<double>()); break;
                default: list.push_back(a.ToString()); break;
            }
        }
        const std::string name(method);
        const std::string json = list.dump();
        EM_ASM(
            {
                if (window.murelHost && window.murelHost.call)
                    window.murelHost.call(UTF8ToString($0), JSON.parse(UTF8ToString($1)), !!$2);
            },
            name.c_str(), json.c_str(), isStatic ? 1 : 0);
        // The desktop's null host answers nothing; so does the page.
        return {};
    }
};

}  // namespace

std::unique_ptr<engine::JavaHost> CreatePageHost() { return std::make_unique<PageHost>(); }

}  // namespace murel::web

// murelHost.send(text): a command from the host, for the object the phone hosts address.
extern "C" EMSCRIPTEN_KEEPALIVE void murel_host_send(const char* text) {
    engine::PostHostMessage({"AutoAdSettings", "Receiver", text ? text : ""});
}
