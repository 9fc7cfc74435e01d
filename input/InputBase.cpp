#include "input/InputBase.h"

#include <cxxabi.h>

#include <cstdlib>

#include "input/InputCtrl.h"

namespace {
std::string TypeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : t.name();
    std::free(d);
    return s;
}
}  // namespace

std::string InputBase::ToString() const {
    return Name() + " (" + TypeName(typeid(*this)) + "), InputKey: " + InputKey();
}

void InputBase::Awake() {
    InputCtrl::Register(this);
    OnAwake();
}

void InputBase::OnDisable() { Release(); }
void InputBase::OnDestroy() { Release(); }

void InputBase::PostValue(const engine::Value& value) { InputCtrl::Post(this, value); }
