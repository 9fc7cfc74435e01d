#pragma once
// The reflection layer: one header for callers.
//
// - engine::Value (Value.h): boxed dynamically typed values.
// - engine::TypeInfo, MemberInfo, MethodInfo, TypeRegistry, TypeOf<T>() (Type.h): descriptors,
//   member access by name, methods by name, enums, factories, discovery in registration order.
// - engine::Reflect::Class/Struct/Interface/Enum (Registration.h): registration by hand.
// - engine::RegisterEngineTypes() (EngineTypes.h): the engine's own types; call it first.
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"
