/*
 * Turns platform operations into calls on the host activity and keeps host failures from reaching
 * the game. Most operations go through Call, which fetches the activity, invokes the named method
 * and converts an exception into a log line plus a default result. Requests routed to CallHarmony
 * return true without reaching the activity. The typed variants also pass the answer through
 * ResultAs, so an answer of the wrong kind ends like a failed call. The only state kept between
 * calls is m_AppType, the last application type.
 */
#include "platform/PlatformHarmony.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/AdFramework.h"

using namespace engine;

namespace PublicComponentCenter {

namespace {

// Measured from application startup, not from the first query. The comparison is strict, so a
// query at exactly 30.0 s still asks the host.
constexpr float AppTypeQueryWindowSeconds = 30.0f;

// Turns a missing host into an exception, so the wrappers need no null check of their own. It has
// to be called inside their try blocks, otherwise the error would escape to the game.
JavaHost& Activity() {
    JavaHost* host = PlatformHarmony::GetAndroidJavaObject();
    if (!host) throw HostCallError("no host activity is published");
    return *host;
}

std::string CallFailure(const ValueList& args, std::string_view method, const std::exception& e) {
    return fmt::format("调用Android层参数为【{}】的方法【{}】时发生错误：{}", PlatformHarmony::GetArgsStr(args), method,
                       e.what());
}

// The typed result of a host call; a result of another kind fails like a wrong Java return type.
template <typename T>
T ResultAs(const Value& v, std::string_view method);

// Accepts integers of every width and sign, then converts them to 32 bits. Text is refused even
// when it holds digits, and so are an empty answer, a bool and a float. That is why GetAppType
// asks for a string and parses it itself.
template <>
std::int32_t ResultAs<std::int32_t>(const Value& v, std::string_view method) {
    switch (v.Kind()) {
        case ValueKind::Int8:
        case ValueKind::UInt8:
        case ValueKind::Int16:
        case ValueKind::UInt16:
        case ValueKind::Int32:
        case ValueKind::UInt32:
        case ValueKind::Int64:
        case ValueKind::UInt64: return ConvertTo<std::int32_t>(v);
        default:
            throw HostCallError(fmt::format("{} answered {} where an int was expected", method,
                                            v.IsEmpty() ? std::string("nothing") : v.TypeName()));
    }
}

// An empty answer is a valid "no text" here, not an error. The caller sees the same nullopt as
// after a failed call; only the log tells them apart.
template <>
std::optional<std::string> ResultAs<std::optional<std::string>>(const Value& v, std::string_view method) {
    if (v.IsEmpty()) return std::nullopt;
    if (v.Kind() == ValueKind::String) return v.AsString();
    throw HostCallError(fmt::format("{} answered {} where a string was expected", method, v.TypeName()));
}

}  // namespace

JavaHost* PlatformHarmony::GetAndroidJavaObject() { return CurrentHost(); }

// True means only that the call did not throw. The host's answer is dropped, so a host method that
// returns false still reads as true here.
bool PlatformHarmony::Call(std::string_view method, const ValueList& args) {
    try {
        Activity().CallActivity(method, args);
        return true;
    } catch (const std::exception& e) {
        AdUtils::Log(CallFailure(args, method, e));
        return false;
    }
}

// The conversion sits inside the try, so a wrong answer type is logged and gives T{} just as a
// failed call does: 0 for the integer, nullopt for the text.
template <typename T>
T PlatformHarmony::Call(std::string_view method, const ValueList& args) {
    try {
        return ResultAs<T>(Activity().CallActivity(method, args), method);
    } catch (const std::exception& e) {
        AdUtils::Log(CallFailure(args, method, e));
        return T{};
    }
}

bool PlatformHarmony::CallStatic(std::string_view method, const ValueList& args) {
    try {
        Activity().CallActivityStatic(method, args);
        return true;
    } catch (const std::exception& e) {
        AdUtils::Log(CallFailure(args, method, e));
        return false;
    }
}

// Unlike the other three wrappers, this one reports through Debug::LogWarning, with a message of
// its own that says the method was static.
template <typename T>
T PlatformHarmony::CallStatic(std::string_view method, const ValueList& args) {
    try {
        return ResultAs<T>(Activity().CallActivityStatic(method, args), method);
    } catch (const std::exception& e) {
        Debug::LogWarning(fmt::format("调用Android层参数为【{0}】的静态方法【{1}】时发生错误：{2}", GetArgsStr(args),
                                      method, e.what()));
        return T{};
    }
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A further result type needs its own ResultAs specialization above and its own
// instantiation lines.
template std::int32_t PlatformHarmony::Call<std::int32_t>(std::string_view, const ValueList&);
template std::optional<std::string> PlatformHarmony::Call<std::optional<std::string>>(std::string_view,
                                                                                      const ValueList&);
template std::int32_t PlatformHarmony::CallStatic<std::int32_t>(std::string_view, const ValueList&);
template std::optional<std::string> PlatformHarmony::CallStatic<std::optional<std::string>>(std::string_view,
                                                                                            const ValueList&);

// The separator follows every argument, the last one included: 3 and 7 give "3;7;".
std::string PlatformHarmony::GetArgsStr(const ValueList& args) {
    if (args.empty()) return "空";
    std::string out;
    for (const Value& a : args) out += a.ToString() + ";";
    return out;
}

void PlatformHarmony::CallHarmony(std::string_view, const ValueList&) {}

// Because a failed call also yields 0, a missing host counts as permission, and Quit then still
// ends the game through the engine.
bool PlatformHarmony::AllowZorvuQuit() {
    std::int32_t r = Call<std::int32_t>("AllowZorvuQuit");
    bool allowed = r == 0;
    AdUtils::Log(fmt::format("允许Zorvu退出？：{0}，返回值为：{1}", allowed ? "True" : "False", r));
    return allowed;
}

std::int32_t PlatformHarmony::GetAppType(const ValueList&) {
    // Past the window the host is not contacted. If nothing asked earlier, the result is the
    // initial 0.
    if (Time::RealtimeSinceStartup() > AppTypeQueryWindowSeconds) return m_AppType;
    std::optional<std::string> s = Call<std::optional<std::string>>("GetAppType");
    // Cleared before parsing, so a failed call or a missing text gives 0 instead of the previous
    // answer. With 2 stored, a failed query inside the window leaves 0, and that 0 is what later
    // calls return.
    m_AppType = 0;
    if (s) {
        try {
            m_AppType = ConvertTo<std::int32_t>(Value(*s));
        } catch (const ConversionError&) {
            m_AppType = 0;
        }
    }
    return m_AppType;
}

bool PlatformHarmony::ShowRewardedVideoAd(const ValueList& args) {
    // Only the first argument is passed on, as text. The empty check keeps args[0] from being read
    // on an empty list.
    CallHarmony("GameVideo", {Value(args.empty() ? std::string() : args[0].ToString())});
    return true;
}

bool PlatformHarmony::ShowBannerAd(const ValueList& args) { return Call("ShowBannerAd", args); }

bool PlatformHarmony::CleanPackageData(const ValueList&) {
    CallHarmony("SetZhuXiao");
    return true;
}

bool PlatformHarmony::ShowInterstitialAd(const ValueList&) {
    CallHarmony("ChaPing");
    return true;
}

bool PlatformHarmony::ShowInterstitialAd2(const ValueList&) {
    CallHarmony("ChaPing");
    return true;
}

bool PlatformHarmony::ShowOpenReward(const ValueList&) {
    CallHarmony("StartGame");
    return true;
}

bool PlatformHarmony::BaoXiang(const ValueList& args) { return Call("BaoXiang", args); }
bool PlatformHarmony::ShowAutoNative(const ValueList& args) { return Call("ShowAutoNative", args); }
bool PlatformHarmony::ShowInterstitialVideoAd(const ValueList& args) { return Call("ShowInterstitialVideoAd", args); }
bool PlatformHarmony::ShowFullScreenAd(const ValueList& args) { return Call("ShowFullScreenAd", args); }
bool PlatformHarmony::Pay(float, const ValueList& args) { return Call("Pay", args); }
bool PlatformHarmony::Replenishment(const ValueList& args) { return Call("Replenishment", args); }
bool PlatformHarmony::MoreWonderful(const ValueList& args) { return Call("MoreWonderful", args); }
// The host's method name differs from the operation's name here, so a search for the host side
// must use "ShowContact".
bool PlatformHarmony::ContactCustomerService(const ValueList& args) { return Call("ShowContact", args); }

bool PlatformHarmony::PrivacyPolicy(const ValueList&) {
    CallHarmony("YinSi");
    return true;
}

Language PlatformHarmony::GetAppLanguage(const ValueList& args) {
    std::int32_t n = Call<std::int32_t>("GetAppLanguage", args);
    // Mapped case by case instead of cast, so an answer such as 7 cannot become a Language value
    // that has no constant.
    switch (n) {
        case 1: return Language::ChineseSimplified;
        case 2: return Language::English;
        default: return Language::Unspecified;
    }
}

bool PlatformHarmony::Quit(const ValueList& args) {
    // The code is read first, so a bad argument fails before the host hears anything.
    std::optional<std::int32_t> code;
    if (!args.empty()) code = ConvertTo<std::int32_t>(args[0]);
    // On this path the exit code is not used, though a bad one has already thrown.
    if (AllowZorvuQuit()) {
        World::Current().RequestQuit();
        return true;
    }
    // The host receives the converted integer, not the original value, so the text "3" arrives as
    // the number 3. Arguments after the first are not sent.
    return code ? Call("Quit", {Value(*code)}) : Call("Quit");
}

}  // namespace PublicComponentCenter
