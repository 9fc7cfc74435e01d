#!/usr/bin/env python3
"""Writes the compressed records of the game's resource folder: the cube mesh as a mesh record,
the translation texts as gzip text records, and the record database that maps their resource
paths to them. Run from the repository root after changing one of the sources."""
import gzip
import json
import struct
from pathlib import Path

RES = Path("assets/Resources")


def half(x):
    return struct.unpack("<H", struct.pack("<e", x))[0]


def write(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, separators=(",", ":")) + "\n")


entries = []

mesh = json.loads((RES / "Meshes/Cube.mesh").read_text())
verts, uvs, tris = mesh["vertices"], mesh["uv"], mesh["triangles"]
lo = [min(v[i] for v in verts) for i in range(3)]
hi = [max(v[i] for v in verts) for i in range(3)]
write(RES / "Mesh/cube.asset", {
    "type": "MeshCompressionTool.MeshCompressionAssetEntry", "name": "cube",
    "fields": {
        "assetName": "Cube",
        "compressedVertices": [half(c) for v in verts for c in v],
        "compressedUVs": [half(c) for uv in uvs for c in uv],
        "compressedTriangles": list(b"".join(struct.pack("<H", i) for i in tris)),
        "bounds": {"center": [(a + b) / 2 for a, b in zip(lo, hi)], "extents": [(b - a) / 2 for a, b in zip(lo, hi)]},
        "use16BitIndex": True, "vertexCount": len(verts), "hasUVs": True, "hasSubmeshes": True,
        "subMeshCount": 1,
        "subMeshDescriptors": [{"indexStart": 0, "indexCount": len(tris), "topology": 0, "baseVertex": 0,
                                "firstVertex": 0, "vertexCount": len(verts)}],
    }})
entries.append({"resourcePath": "Meshes/Cube", "assetId": "cube"})

for name in ["Translation_Key", "Translation_English", "Translation_Chinese"]:
    data = (RES / (name + ".txt")).read_bytes()
    asset_id = name.lower()
    write(RES / "TextAsset" / (asset_id + ".asset"), {
        "type": "Fix.AssetCompressor.ByteCompressionAssetEntry", "name": asset_id,
        "fields": {"assetName": name, "compressedData": list(gzip.compress(data, mtime=0))}})
    entries.append({"resourcePath": name, "assetId": asset_id})

write(RES / "CompressionAssetDB.asset", {
    "type": "Fix.AssetCompressor.CompressionAssetDB", "name": "CompressionAssetDB",
    "fields": {"entries": {"list": entries}}})
write(RES / "TypeAssets.asset", {
    "type": "Fix.AssetCompressor.TypeAssets", "name": "TypeAssets",
    "fields": {"asms": [{"asmName": "engine", "typeNames": ["engine.Mesh", "engine.TextAsset"]}]}})
