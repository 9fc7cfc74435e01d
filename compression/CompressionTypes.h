#pragma once
// Registers the compressed-asset layer's types with the reflection layer: the mesh record and
// its sub-mesh descriptors, the token parsers (discovered in registration order: DefaultParser,
// RenderMeshParser, CollisionMeshParser) and the mesh compressor. Registers the data, graphics
// and physics types first. Safe to call again.
void RegisterCompressionTypes();
