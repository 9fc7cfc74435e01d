#pragma once
// The translator's processors, made once at start-up by TranslatorManager (one instance of
// every concrete class below, in registration order). Each subscribes to the start-up
// notification it works on when it is made and unsubscribes when it is destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Type.h"
#include "translation/LanguageFileType.h"
#include "translation/TranslationAssets.h"

namespace ZoZaraderezu {

// Translates one kind of object of the translation asset list.
class AssetTranslator {
public:
    virtual ~AssetTranslator() = default;
    // The kind of object handled.
    virtual const engine::TypeInfo* Type() const = 0;
    virtual ZoZaraderezu::TranslatorType TranslatorType() const = 0;
};

template <typename T>
class AssetTranslatorOf : public AssetTranslator {
public:
    const engine::TypeInfo* Type() const override { return engine::TypeOf<T>(); }
    virtual void DoTranslate(TranslationAssets& assets) = 0;
};

// Translates something that is not in the asset list.
class Translator {
public:
    virtual ~Translator() = default;
    virtual void DoTranslate() = 0;
};

// Object templates of the asset list: every configured component of each template and of all
// its descendants, inactive ones included.
class SceneObjectProcessor : public AssetTranslatorOf<engine::GameObject> {
public:
    SceneObjectProcessor();
    ~SceneObjectProcessor() override;
    ZoZaraderezu::TranslatorType TranslatorType() const override { return TranslatorType::Loaded; }
    void DoTranslate(TranslationAssets& assets) override;

private:
    int subscription_ = 0;
};

// Scenes are translated through the TranslateMark components they carry, not here.
class SceneProcessor : public AssetTranslatorOf<engine::Scene> {
public:
    ZoZaraderezu::TranslatorType TranslatorType() const override { return TranslatorType::Runtime; }
    void DoTranslate(TranslationAssets&) override {}
};

// Data assets of the asset list: the configured pairs whose type the asset is.
class DataAssetProcessor : public AssetTranslatorOf<engine::DataAsset> {
public:
    DataAssetProcessor();
    ~DataAssetProcessor() override;
    ZoZaraderezu::TranslatorType TranslatorType() const override { return TranslatorType::Loaded; }
    void DoTranslate(TranslationAssets& assets) override;

private:
    int subscription_ = 0;
};

// Static members of the game's classes marked Translate.
class StaticRegionProcessor : public Translator {
public:
    StaticRegionProcessor();
    ~StaticRegionProcessor() override;
    void DoTranslate() override;

private:
    int subscription_ = 0;
};

}  // namespace ZoZaraderezu
