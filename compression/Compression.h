#pragma once
// The compressed-asset layer: meshes and text assets shipped as compact records and restored on
// request, and the utilities that refill references to them.
//
// - MeshCompressionTool::HalfPrecision (HalfPrecision.h): binary16 encoding and decoding.
// - MeshCompressionTool::MeshCompressionAssetEntry (MeshCompressionAssetEntry.h): the mesh
//   record and its restoration; MeshCompressor (MeshCompressor.h) hands it to the loader.
// - Fix::AssetCompressor::ACUtils (ACUtils.h): property-path assignment, discovery, gzip.
// - Token parsers (ITokenParser.h, MeshParsers.h, ParserManager.h) and the cached member
//   lookup (ReflectorManager.h) that the path assignment walks with.
// - SerializedSet, ResizeArray: containers of the layer.
//
// Rules every caller keeps:
// - Records are outside bytes: restoration checks every count against the stored data and
//   throws engine::Error rather than trusting a claim; gzip output is bounded.
// - Call RegisterCompressionTypes() (CompressionTypes.h) before any path assignment: parser
//   discovery finds only registered parsers.
// - Everything runs on the main thread; the parser table and the member cache are unlocked.
#include "compression/ACUtils.h"
#include "compression/CompressionTypes.h"
#include "compression/HalfPrecision.h"
#include "compression/MeshCompressionAssetEntry.h"
#include "compression/MeshCompressor.h"
#include "compression/ParserManager.h"
