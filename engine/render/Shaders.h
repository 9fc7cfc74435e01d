/*
 * Supplies the renderer's GLSL as plain strings, so a mistake in them shows only when the driver
 * compiles them at run time. A vertex and a fragment text join by name: what the fragment text
 * takes in, the vertex text must put out with the same name and type. Uniforms are also looked up
 * by name, and the attribute locations fix the vertex layout, so changing either here means
 * changing the C++ that feeds it. The mesh, sky and world texts put out linear colour with fog
 * already mixed in; the post text reads such a picture as uScene and turns it into display values.
 */
#pragma once
// GLSL sources of the renderer's programs, in the language desktop GLSL 3.30 and GLSL ES 3.00
// share. Each is compiled after the context's prelude (below), which gives the #version line and,
// on ES, the precisions; there is one source for both. The world is lit in linear light into a
// floating-point target; the post pass grades it, applies the screen effects and writes sRGB.
// The mesh program is also built with CHEAP defined for the lowest quality levels: one texture
// projection instead of three, no relief from the texture and no specular highlights.

namespace engine::render::shaders {

// The GLSL cannot see this constant: the light arrays in MeshFragment spell out their size as [8],
// so both must change together. A uLightCount above the array size would read past the end. With
// CHEAP the loop stops after three lights whatever the count, so the lights that matter most have
// to come first.
inline constexpr int MaxLights = 8;

// Desktop OpenGL 3.3 core.
inline const char* DesktopPrelude = "#version 330 core\n";
// OpenGL ES 3.0 and WebGL2. Full precision everywhere: the scene's values run above 1 and the
// night's darkest tones need more than half floats give; samplers too, since ES fragment
// shaders default them to low precision (and shadow samplers to none).
inline const char* EsPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

// Goes through world space on the way to the screen, because the fragment text lights, fogs and
// projects textures by world position. Normals have a matrix of their own, since under uneven
// scaling uModel would tilt them off the surface. The fragment text normalizes again, because
// interpolating between unit vectors shortens them. A zero normal has no defined result here.
inline const char* MeshVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// Albedo runs first because the relief needs its height. Light directions and spot directions are
// used as given, so they must arrive with unit length. Point light fades as (1 - distance / range)
// squared: range 10 at distance 5 leaves 0.25. A spot softens over the outer part of its cone: an
// outer cosine of 0.8 reaches full light at 0.85. Shadow lifts the point 1.5 texels along the
// normal so a surface does not shade itself, and counts whatever lies outside the map as lit. A
// strength of 0.6 leaves 0.4 of the light in full shadow. CHEAP must be defined after the #version
// line.
inline const char* MeshFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;          // linear
uniform vec3 uEmission;       // linear, times the texture
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz; w: 0 directional (xyz: the direction it travels), 1 point, 2 spot
uniform vec4 uLightColor[8];  // linear rgb x intensity; a: range
uniform vec4 uLightSpot[8];   // xyz: spot direction; w: cosine of the cone's half angle
uniform int uShadowLight;     // index of the shadow-mapped light, -1 for none
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;   // world size of one shadow texel
uniform int uShadowTaps;      // 1 or 3 (3x3 filter)
uniform vec3 uCameraPos;
uniform vec4 uFog;            // linear rgb; a: density (0: no fog)
uniform sampler2D uAlbedo;
uniform int uTexMode;         // 0 plain, 1 mesh UVs, 2 world-axis projection
uniform float uTexScale;
uniform float uBump;
uniform float uSmoothness;
uniform sampler2D uNormalMap;
uniform int uHasNormalMap;    // 1: the relief comes from uNormalMap, else from the texture's brightness
out vec4 outColor;

vec4 Albedo(vec3 n, out float height) {
    vec4 t = vec4(1.0);
    if (uTexMode == 1) {
        t = texture(uAlbedo, vUv * uTexScale);
    } else if (uTexMode == 2) {
        vec3 p = vWorld * uTexScale;
#ifdef CHEAP
        // One projection, along the axis the surface faces most.
        vec3 a = abs(n);
        t = a.x > a.y && a.x > a.z ? texture(uAlbedo, p.zy) : a.y > a.z ? texture(uAlbedo, p.xz) : texture(uAlbedo, p.xy);
#else
        vec3 w = pow(abs(n), vec3(4.0));
        w /= (w.x + w.y + w.z);
        t = texture(uAlbedo, p.zy) * w.x + texture(uAlbedo, p.xz) * w.y + texture(uAlbedo, p.xy) * w.z;
#endif
    }
    height = dot(t.rgb, vec3(0.3333));
    return t;
}

#ifndef CHEAP
// The surface normal bent by the normal map, sampled the way the main texture is. Mesh UVs take
// their tangent frame from the screen-space change of position and UV (no stored tangents);
// the world-axis projection adds each projection's slopes along its own two axes.
vec3 MappedNormal(vec3 n) {
    if (uTexMode == 1) {
        vec2 uv = vUv * uTexScale;
        vec3 t = texture(uNormalMap, uv).xyz * 2.0 - 1.0;
        vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
        vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
        vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
        vec3 T = dp2perp * duv1.x + dp1perp * duv2.x;
        vec3 B = dp2perp * duv1.y + dp1perp * duv2.y;
        float m = max(dot(T, T), dot(B, B));
        if (m < 1e-20) return n;
        float s = inversesqrt(m);
        return normalize((T * t.x + B * t.y) * s * uBump + n * t.z);
    }
    vec3 p = vWorld * uTexScale;
    vec3 w = pow(abs(n), vec3(4.0));
    w /= (w.x + w.y + w.z);
    vec2 tx = texture(uNormalMap, p.zy).xy * 2.0 - 1.0;
    vec2 ty = texture(uNormalMap, p.xz).xy * 2.0 - 1.0;
    vec2 tz = texture(uNormalMap, p.xy).xy * 2.0 - 1.0;
    vec3 d = vec3(0.0, tx.y, tx.x) * w.x + vec3(ty.x, 0.0, ty.y) * w.y + vec3(tz.x, tz.y, 0.0) * w.z;
    return normalize(n + d * uBump);
}
#endif

float Shadow(vec3 n) {
    vec3 p = vWorld + n * uShadowTexel * 1.5;
    vec4 s = uShadowMatrix * vec4(p, 1.0);
    vec3 c = s.xyz / s.w;
    c.xy = c.xy * 0.5 + 0.5;
    c.z = c.z * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float lit = 0.0;
    if (uShadowTaps == 1) {
        lit = texture(uShadowMap, c);
    } else {
        vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(c.xy + vec2(x, y) * texel, c.z));
        lit /= 9.0;
    }
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float height;
    vec4 tex = Albedo(n, height);
#ifndef CHEAP
    if (uTexMode != 0 && uBump > 0.0 && uHasNormalMap == 1) {
        n = MappedNormal(n);
    } else if (uTexMode != 0 && uBump > 0.0) {
        // Relief from the texture's brightness: perturb the normal along the height gradient.
        vec3 dpdx = dFdx(vWorld), dpdy = dFdy(vWorld);
        float dhdx = dFdx(height), dhdy = dFdy(height);
        vec3 r1 = cross(dpdy, n), r2 = cross(n, dpdx);
        float det = dot(dpdx, r1);
        vec3 grad = sign(det) * (dhdx * r1 + dhdy * r2);
        n = normalize(abs(det) * n - uBump * grad);
    }
#endif
    vec3 base = uColor.rgb * tex.rgb;
    vec3 view = normalize(uCameraPos - vWorld);
    float shininess = mix(8.0, 160.0, uSmoothness);
    vec3 light = uAmbient;
    vec3 specular = vec3(0.0);
#ifdef CHEAP
    // A fixed loop the compiler can unroll: the lowest levels light with at most three lights.
    for (int i = 0; i < 3; ++i) {
        if (i >= uLightCount) break;
#else
    for (int i = 0; i < uLightCount; ++i) {
#endif
        vec3 l;
        float atten = 1.0;
        if (uLightPos[i].w == 0.0) {
            l = -uLightPos[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float fade = clamp(1.0 - dist / max(uLightColor[i].a, 0.001), 0.0, 1.0);
            atten = fade * fade;
            if (uLightPos[i].w == 2.0) {
                float cosOuter = uLightSpot[i].w;
                float cosInner = mix(cosOuter, 1.0, 0.25);
                atten *= smoothstep(cosOuter, cosInner, dot(-l, uLightSpot[i].xyz));
            }
        }
        if (i == uShadowLight) atten *= Shadow(normalize(vNormal));
        float ndl = max(dot(n, l), 0.0);
        light += uLightColor[i].rgb * ndl * atten;
#ifndef CHEAP
        vec3 h = normalize(l + view);
        specular += uLightColor[i].rgb * pow(max(dot(n, h), 0.0), shininess) * uSmoothness * atten * step(0.0, ndl);
#endif
    }
    // Light given off follows the texture, so a screen glows with what it shows.
    vec3 c = base * light + specular + uEmission * tex.rgb;
    if (uFog.a > 0.0) {
        float visibility = exp(-length(vWorld - uCameraPos) * uFog.a);
        c = mix(uFog.rgb, c, visibility);
    }
    outColor = vec4(c, uColor.a * tex.a);
}
)";

// Takes position at location 0 as MeshVertex does, so the same vertex buffers serve both; normals
// and UVs are simply not read. With the light's matrix as uViewProj it gives the kind of depth
// that Shadow in MeshFragment compares against, and uShadowMatrix then has to describe that same
// projection.
inline const char* DepthVertex = R"(layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Depth is written without any code here, and the body stays because OpenGL ES will not link a
// program without a fragment shader. As nothing is discarded, a texture's transparent parts still
// write depth like solid ones.
inline const char* DepthFragment = R"(void main() {}
)";

// A triangle that covers the screen, made from the vertex index alone.
inline const char* FullscreenVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The sky's triangle sits on the far plane, so it only fills what no surface covers.
inline const char* SkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is carried back to the far plane, and its direction from the camera decides
// everything, so walking about does not shift the stars. The power 0.45 makes the gradient climb
// fast: at a height of 0.1 the colour is already about 35% zenith. Stars live in unit cells of the
// direction times 260; with uStars at 1 about 4% of the cells hold one. Despite its name, twinkle
// is a fixed brightness per star, with no time in it. uMoonDir must have unit length, as its dot
// product is compared with a cosine. Fog covers the horizon fully and drops to 1/64 at height 0.5.
inline const char* SkyFragment = R"(in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec4 uFog;           // linear rgb; a: 1 when the scene has fog
uniform float uStars;
uniform vec3 uMoonDir;
uniform vec3 uMoonColor;
uniform float uMoonCos;      // cosine of the moon's angular radius; 2: no moon
out vec4 outColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, pow(up, 0.45));
    if (uStars > 0.0 && dir.y > 0.0) {
        vec3 p = dir * 260.0;
        vec3 cell = floor(p);
        float h = Hash(cell);
        if (h > 1.0 - 0.04 * uStars) {
            vec3 centre = cell + 0.5 + (vec3(Hash(cell + 1.3), Hash(cell + 2.7), Hash(cell + 5.1)) - 0.5) * 0.5;
            float d = length(p - centre);
            float twinkle = 0.5 + 0.5 * Hash(cell + 9.0);
            c += vec3(0.8, 0.85, 1.0) * smoothstep(0.35, 0.0, d) * twinkle * 0.6 * smoothstep(0.0, 0.25, dir.y);
        }
    }
    if (uMoonCos <= 1.0) {
        float m = dot(dir, uMoonDir);
        c += uMoonColor * smoothstep(uMoonCos - 0.00004, uMoonCos + 0.00004, m) * 2.0;
        c += uMoonColor * pow(max(m, 0.0), 400.0) * 0.15;
    }
    if (uFog.a > 0.0) c = mix(c, uFog.rgb, pow(1.0 - up, 6.0));
    outColor = vec4(c, 1.0);
}
)";

// The order matters: exposure, curve, temperature and saturation work on linear light, and what
// follows the 1/2.2 power works on display values. The curve takes 1.0 to about 0.80, leaving room
// for brighter lamps. Saturation and contrast are offsets: 0 changes nothing, and a saturation of
// -1 gives grey. Values are kept from going negative before each power, where the result would be
// undefined. White fades in after black, so with both at 1 the screen is white. uDisplayGamma is
// an exponent on the finished picture: 1 leaves it alone and 2 takes 0.5 down to 0.25.
inline const char* PostFragment = R"(uniform sampler2D uScene;
uniform vec2 uResolution;
uniform float uTime;
uniform float uExposure;
uniform float uVignette;
uniform float uVignetteSmoothness;
uniform float uSaturation;
uniform float uPulse;
uniform float uPulseRate;
uniform float uFadeBlack;
uniform float uFadeWhite;
uniform float uGrain;
uniform float uTemperature;
uniform float uContrast;
uniform float uDisplayGamma;
out vec4 outColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec2 uv = gl_FragCoord.xy / uResolution;
    vec3 c = texture(uScene, uv).rgb * uExposure;
    // A filmic curve keeps lamps from clipping while the dark stays dark.
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
    // Colour temperature: below 0 cools (more blue, less red).
    c *= vec3(1.0 + 0.12 * uTemperature, 1.0 + 0.02 * uTemperature, 1.0 - 0.12 * uTemperature);
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = max(mix(vec3(luma), c, 1.0 + uSaturation), 0.0);
    c = pow(c, vec3(1.0 / 2.2));
    c = clamp((c - 0.5) * (1.0 + uContrast) + 0.5, 0.0, 1.0);
    vec2 d = (uv - 0.5) * vec2(uResolution.x / uResolution.y, 1.0);
    float r = length(d) * 1.2;
    float beat = uPulse * (0.5 + 0.5 * sin(uTime * 6.2831853 * uPulseRate));
    float edge = smoothstep(0.9 - 0.6 * clamp(uVignetteSmoothness, 0.0, 1.0) - 0.3 * beat, 1.1, r);
    c *= 1.0 - clamp(uVignette + beat * 0.6, 0.0, 1.0) * edge;
    if (uGrain > 0.0) c += (Hash(gl_FragCoord.xy + fract(uTime) * 97.0) - 0.5) * uGrain * 0.2;
    c = mix(c, vec3(0.0), clamp(uFadeBlack, 0.0, 1.0));
    c = mix(c, vec3(1.0), clamp(uFadeWhite, 0.0, 1.0));
    // The player's brightness.
    c = pow(clamp(c, 0.0, 1.0), vec3(uDisplayGamma));
    outColor = vec4(c, 1.0);
}
)";

// Unlit geometry in the world: lines, particles and world-space text. Colours are linear.
inline const char* WorldVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The atlas holds coverage in its red channel only, so the glyph's colour comes from the vertices.
// The fog formula is the one in MeshFragment and has to stay the same, or lines and text would
// stand out from the surfaces beside them: density 0.05 at distance 20 keeps about 37% of the
// colour. Fog changes the colour and not the alpha, and the colour is not multiplied by alpha, so
// blending has to do that.
inline const char* WorldFragment = R"(in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform int uMode;            // 0 plain, 1 glyph atlas coverage, 2 soft round sprite
uniform sampler2D uGlyphs;
uniform vec3 uCameraPos;
uniform vec4 uFog;
out vec4 outColor;
void main() {
    float a = 1.0;
    if (uMode == 1) a = texture(uGlyphs, vUv).r;
    else if (uMode == 2) a = smoothstep(1.0, 0.0, length(vUv * 2.0 - 1.0));
    vec3 c = vColor.rgb;
    if (uFog.a > 0.0) c = mix(uFog.rgb, c, exp(-length(vWorld - uCameraPos) * uFog.a));
    outColor = vec4(c, vColor.a * a);
}
)";

// aPos and uScreen must share one unit, with the origin at the bottom left. On a 1280x720 screen,
// (320, 540) lands at (-0.5, 0.5). Every vertex gets the same depth, so what overlaps is settled
// by drawing order rather than by distance.
inline const char* UiVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program draws shapes and text, so both can share a draw call. The test sits at -0.5, clear
// of the atlas's 0 to 1, so a shape has to give all its corners a u below that; a triangle mixing
// both kinds would change over partway across. Colour is passed on without multiplying it by
// alpha, as in WorldFragment.
inline const char* UiFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uGlyphs;
out vec4 outColor;
void main() {
    // Shapes carry u < 0; glyphs read their coverage from the atlas.
    float a = vUv.x < -0.5 ? 1.0 : texture(uGlyphs, vUv).r;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace engine::render::shaders
