// The fixed-function pipeline of GL 1.1 as one pair of GLSL ES 1.00 sources, compiled into a program for each
// combination of the state a draw uses (the #defines programDefines writes), the rest steered by uniforms.
#pragma once

// Per-vertex lighting as GL 1.1 computes it for GL_LIGHT0 (positional or directional, no attenuation or spot:
// GL's defaults), the light model's ambient, colour material for the mode COLOR_MATERIAL names, normalising on
// request (or as the vertex says, where a list set GL_NORMALIZE around it). Without LIGHTING the colour is the
// vertex's own. Where a draw's vertices cull differently (shaderCull not 0), the vertex shader culls for them.
const char vertexShaderSource[] = R"(
attribute vec3 position;
attribute vec4 color;
uniform mat4 modelview;
uniform mat4 projection;
#if !CONSTANT_COLOR
varying vec4 frontColor;
#endif

#if TEXCOORD_VARYING
attribute vec2 texCoord;
uniform mat4 textureMatrix;
varying vec2 fragmentTexCoord;
#endif

#if FOG
varying float eyeDistance;
#endif

// GL_CULL_FACE (0 as it is, 1 on, 2 off), plus 3 times glFrontFace (0, 1 GL_CCW, 2 GL_CW), plus 9 times glCullFace
// (0, 1 GL_BACK, 2 GL_FRONT, 3 GL_FRONT_AND_BACK)
attribute float cullFaceMode;
// The plane of the vertex's triangle, and the centre of projection in object coordinates (homogeneous): a triangle
// winds counter-clockwise in the window exactly when the eye lies on the positive side of its plane.
attribute vec4 facePlane;
uniform vec4 eyePoint;
uniform int shaderCull;        // 0 when WebGL culls; else glCullFace for the vertices taking it as it is
uniform bool cullOn;           // GL_CULL_FACE, for the vertices that take it as it is
uniform bool frontFaceCw;      // glFrontFace is GL_CW, for the vertices that take it as it is
// Eye-space units: far below a texel (the ground's are 0.16 units wide) and the near plane (1 unit), and a hundred
// times what SwiftShader still mishandles (1e-5).
const float eyePlaneMargin = 1e-3;

// 0 kept, 1 culled where counter-clockwise in the window, 2 where clockwise, 3 always
float culledWinding()
{
    float cull = mod(cullFaceMode, 3.0);
    float face = mod(floor((cullFaceMode + 0.5) / 3.0), 3.0);
    float mode = floor((cullFaceMode + 0.5) / 9.0);
    if (mode < 0.5)
        mode = float(shaderCull);
    bool on = cull > 1.5 ? false : cull > 0.5 || cullOn;
    bool cw = face > 1.5 ? true : face > 0.5 ? false : frontFaceCw;
    if (!on)
        return 0.0;
    if (mode > 2.5)
        return 3.0;
    return (mode < 1.5) == cw ? 1.0 : 2.0;
}

#if LIGHTING
attribute vec3 normal;
attribute float normalizeMode; // 0 as GL_NORMALIZE is, 1 always, 2 never
uniform mat3 normalMatrix;
uniform bool normalizeOn;
uniform vec4 sceneAmbient;
uniform vec4 materialAmbient;
uniform vec4 materialDiffuse;
uniform vec4 materialSpecular;
uniform vec4 materialEmission;
#if LIGHT0
uniform vec4 lightPosition;
uniform vec4 lightAmbient;
uniform vec4 lightDiffuse;
uniform vec4 lightSpecular;
uniform float shininess;
#endif

// COLOR_MATERIAL: 0 off, 1 ambient, 2 diffuse, 3 ambient and diffuse, 4 specular, 5 emission
vec4 litColor(vec4 eye)
{
#if COLOR_MATERIAL == 1 || COLOR_MATERIAL == 3
    vec4 ambient = color;
#else
    vec4 ambient = materialAmbient;
#endif
#if COLOR_MATERIAL == 2 || COLOR_MATERIAL == 3
    vec4 diffuse = color;
#else
    vec4 diffuse = materialDiffuse;
#endif
#if COLOR_MATERIAL == 4
    vec4 specular = color;
#else
    vec4 specular = materialSpecular;
#endif
#if COLOR_MATERIAL == 5
    vec4 emission = color;
#else
    vec4 emission = materialEmission;
#endif
    vec3 n = normalMatrix * normal;
    if (normalizeMode > 1.5 ? false : normalizeMode > 0.5 || normalizeOn)
        n = normalize(n);
    vec3 sum = emission.rgb + ambient.rgb * sceneAmbient.rgb;
#if LIGHT0
    vec3 toLight = lightPosition.w != 0.0 ? lightPosition.xyz / lightPosition.w - eye.xyz / eye.w
                                           : lightPosition.xyz;
    vec3 l = normalize(toLight);
    float lambert = dot(n, l);
    sum += ambient.rgb * lightAmbient.rgb + max(lambert, 0.0) * diffuse.rgb * lightDiffuse.rgb;
    if (lambert > 0.0) {
        float facing = max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0);
        float power = facing > 0.0 ? pow(facing, shininess) : (shininess == 0.0 ? 1.0 : 0.0);
        sum += power * specular.rgb * lightSpecular.rgb;
    }
#endif
    return vec4(clamp(sum, 0.0, 1.0), clamp(diffuse.a, 0.0, 1.0));
}
#endif

void main()
{
    vec4 eye = modelview * vec4(position, 1.0);
    // A vertex in the eye's own plane, or within a hair of it (the ground's corners when the eye stands on a tile's
    // edge), is clipped away by the near plane, but SwiftShader then interpolates its triangle's texture coordinates
    // wrongly across the rest (a tile drawn in one texel). Moved eyePlaneMargin behind the eye it clips as GL does.
    // Only a perspective projection has such a plane (its w depends on z).
    vec4 placed = eye;
    if (projection[2][3] != 0.0 && abs(placed.z) < eyePlaneMargin * abs(placed.w))
        placed.z = eyePlaneMargin * abs(placed.w);
    gl_Position = projection * placed;
#if TEXCOORD_VARYING
    vec4 t = textureMatrix * vec4(texCoord, 0.0, 1.0);
    fragmentTexCoord = t.xy / t.w;
#endif
#if FOG
    eyeDistance = abs(eye.z / eye.w);
#endif
#if LIGHTING
    frontColor = litColor(eye);
#elif !CONSTANT_COLOR
    frontColor = color;
#endif
    // The three vertices of a triangle share its plane and mode, so all of them move or none: a culled triangle
    // goes beyond the clip volume, where nothing of it is drawn, and no fragment needs discarding.
    if (shaderCull != 0) {
        float code = culledWinding();
        bool counterClockwise = dot(facePlane, eyePoint) > 0.0;
        if (code > 2.5 || (code > 1.5 ? !counterClockwise : code > 0.5 && counterClockwise))
            gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    }
}
)";

// Texture environments GL_MODULATE and GL_REPLACE (REPLACE) on the channels the texture's base format has
// (texelTaken: 1 for each, 0 for those the fragment keeps; a product by exactly 1 or 0 changes nothing else), then
// fog on the eye-space distance, as Mesa computes it (|z| in eye space): FOG 1 linear, 2 GL_EXP and 3 GL_EXP2 by
// the density. Linear fog with its end at its start is the limit GL's formula tends to: none before the end, all of
// it from there on. An unlit draw whose vertices carry no colour takes the current one as a uniform (CONSTANT_COLOR):
// no varying for SwiftShader to set up and interpolate. The program chooses the precision (highp where the fragment
// shader has it). Geometry without texture coordinates of its own samples at the current one, handed over as a
// uniform: a constant interpolated across a large triangle drifts in its last bits, and at a texel boundary rows
// pick another texel. Nothing discards, so the depth and stencil tests may come before the shader.
const char fragmentShaderSource[] = R"(
#if CONSTANT_COLOR
uniform vec4 constantColor;
#else
varying vec4 frontColor;
#endif

#if TEXTURE
uniform sampler2D sampler;
uniform vec4 texelTaken;
#if TEXCOORD_VARYING
varying vec2 fragmentTexCoord;
#else
uniform vec2 constantTexCoord;
#endif
#endif

#if FOG
uniform vec4 fogColor;
uniform float fogStart;
uniform float fogEnd;
uniform float fogDensity;
varying float eyeDistance;
#endif

void main()
{
#if CONSTANT_COLOR
    vec4 c = constantColor;
#else
    vec4 c = frontColor;
#endif
#if TEXTURE
#if TEXCOORD_VARYING
    vec4 t = texture2D(sampler, fragmentTexCoord);
#else
    vec4 t = texture2D(sampler, constantTexCoord);
#endif
#if REPLACE
    c = t * texelTaken + c * (1.0 - texelTaken);
#else
    c *= t * texelTaken + (1.0 - texelTaken);
#endif
#endif
#if FOG == 1
    float f = fogEnd == fogStart ? (eyeDistance < fogEnd ? 1.0 : 0.0)
                                 : (fogEnd - eyeDistance) / (fogEnd - fogStart);
#elif FOG == 2
    float f = exp(-fogDensity * eyeDistance);
#elif FOG == 3
    float f = exp(-(fogDensity * eyeDistance) * (fogDensity * eyeDistance));
#endif
#if FOG
    c.rgb = mix(fogColor.rgb, c.rgb, clamp(f, 0.0, 1.0));
#endif
    gl_FragColor = c;
}
)";
