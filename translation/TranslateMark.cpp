/*
 * Translates the object before destroying this component, through which it is reached.
 */
#include "translation/TranslateMark.h"

#include "translation/TranslatorUtils.h"

namespace ZoZaraderezu {

void TranslateMark::Tran() {
    TranslatorUtils::Translate(gameObject());
    engine::Object::Destroy(this);
}

}  // namespace ZoZaraderezu
