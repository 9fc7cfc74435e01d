#pragma once
// The asset compressor's least-recently-used map: the one shared with the translator.
#include "translation/LRU.h"

namespace Fix::AssetCompressor {

template <typename TKey, typename TValue, typename Hash = std::hash<TKey>>
using LRU = ZoZaraderezu::LRU<TKey, TValue, Hash>;

}  // namespace Fix::AssetCompressor
