// The fixed-function pipeline of GL 1.1 as one pair of GLSL ES 1.00 shaders, steered by uniforms from the state.
#pragma once

// Per-vertex lighting as GL 1.1 computes it for GL_LIGHT0 (positional or directional, no attenuation or spot:
// GL's defaults), the light model's ambient, colour material for ambient and diffuse, normalising on request (or
// as the vertex says, where a list set GL_NORMALIZE around it).
const char vertexShaderSource[] = R"(
attribute vec3 position;
attribute vec3 normal;
attribute vec4 color;
attribute vec2 texCoord;
attribute float normalizeMode; // 0 as GL_NORMALIZE is, 1 always, 2 never
// GL_CULL_FACE (0 as it is, 1 on, 2 off), plus 3 times glFrontFace (0, 1 GL_CCW, 2 GL_CW), plus 9 times glCullFace
// (0, 1 GL_BACK, 2 GL_FRONT, 3 GL_FRONT_AND_BACK)
attribute float cullFaceMode;
uniform int shaderCull;        // 0: WebGL culls; else the shader does, and this is glCullFace for the vertices taking it
uniform bool cullOn;           // GL_CULL_FACE, for the vertices that take it as it is
uniform bool frontFaceCw;      // glFrontFace is GL_CW, for the vertices that take it as it is
uniform mat4 modelview;
uniform mat4 projection;
uniform mat4 textureMatrix;
uniform mat3 normalMatrix;
uniform bool lighting;
uniform bool light0;
uniform bool normalizeOn;
uniform int colorMaterial; // 0 off, 1 ambient, 2 diffuse, 3 ambient and diffuse, 4 specular, 5 emission
uniform vec4 lightPosition;
uniform vec4 lightAmbient;
uniform vec4 lightDiffuse;
uniform vec4 lightSpecular;
uniform vec4 sceneAmbient;
uniform vec4 materialAmbient;
uniform vec4 materialDiffuse;
uniform vec4 materialSpecular;
uniform vec4 materialEmission;
uniform float shininess;
varying vec4 frontColor;
varying vec2 fragmentTexCoord;
varying float eyeDistance;
varying float cullCode; // 0 kept, 1 discarded where counter-clockwise in the window, 2 where clockwise, 3 always
// Eye-space units: far below a texel (the ground's are 0.16 units wide) and the near plane (1 unit), and a hundred
// times what SwiftShader still mishandles (1e-5).
const float eyePlaneMargin = 1e-3;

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

vec4 litColor(vec4 eye)
{
    vec4 ambient = colorMaterial == 1 || colorMaterial == 3 ? color : materialAmbient;
    vec4 diffuse = colorMaterial == 2 || colorMaterial == 3 ? color : materialDiffuse;
    vec4 specular = colorMaterial == 4 ? color : materialSpecular;
    vec4 emission = colorMaterial == 5 ? color : materialEmission;
    vec3 n = normalMatrix * normal;
    if (normalizeMode > 1.5 ? false : normalizeMode > 0.5 || normalizeOn)
        n = normalize(n);
    vec3 sum = emission.rgb + ambient.rgb * sceneAmbient.rgb;
    if (light0) {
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
    }
    return vec4(clamp(sum, 0.0, 1.0), clamp(diffuse.a, 0.0, 1.0));
}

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
    vec4 t = textureMatrix * vec4(texCoord, 0.0, 1.0);
    fragmentTexCoord = t.xy / t.w;
    eyeDistance = abs(eye.z / eye.w);
    frontColor = lighting ? litColor(eye) : color;
    cullCode = shaderCull != 0 ? culledWinding() : 0.0;
}
)";

// Texture environments GL_MODULATE and GL_REPLACE on the base formats (0 RGB, 1 RGBA, 2 alpha, 3 luminance,
// 4 luminance-alpha), then fog on the eye-space distance, as Mesa computes it (|z| in eye space): linear, or GL_EXP
// and GL_EXP2 by the density. Linear fog with its end at its start is the limit GL's formula tends to: none before
// the end, all of it from there on. The program chooses the precision (highp where the fragment shader has it).
// Geometry without texture coordinates of its own samples at the current one, handed over as a uniform: a constant
// interpolated across a large triangle drifts in its last bits, and at a texel boundary rows pick another texel.
const char fragmentShaderSource[] = R"(
uniform bool textureOn;
uniform bool constantTexCoordOn;
uniform vec2 constantTexCoord;
uniform sampler2D sampler;
uniform int textureFormat;
uniform bool replaceOn;
uniform bool fogOn;
uniform vec4 fogColor;
uniform float fogStart;
uniform float fogEnd;
uniform int fogMode; // 0 linear, 1 GL_EXP, 2 GL_EXP2
uniform float fogDensity;
varying vec4 frontColor;
varying vec2 fragmentTexCoord;
varying float eyeDistance;
varying float cullCode;

void main()
{
    // WebGL's front face is counter-clockwise while the shader culls.
    if (cullCode > 2.5 || (cullCode > 1.5 ? !gl_FrontFacing : cullCode > 0.5 && gl_FrontFacing))
        discard;
    vec4 c = frontColor;
    if (textureOn) {
        vec4 t = texture2D(sampler, constantTexCoordOn ? constantTexCoord : fragmentTexCoord);
        bool hasColor = textureFormat != 2;
        bool hasAlpha = textureFormat == 1 || textureFormat == 2 || textureFormat == 4;
        if (replaceOn) {
            if (hasColor)
                c.rgb = t.rgb;
            if (hasAlpha)
                c.a = t.a;
        } else {
            if (hasColor)
                c.rgb *= t.rgb;
            if (hasAlpha)
                c.a *= t.a;
        }
    }
    if (fogOn) {
        float f;
        if (fogMode == 1)
            f = exp(-fogDensity * eyeDistance);
        else if (fogMode == 2)
            f = exp(-(fogDensity * eyeDistance) * (fogDensity * eyeDistance));
        else if (fogEnd == fogStart)
            f = eyeDistance < fogEnd ? 1.0 : 0.0;
        else
            f = (fogEnd - eyeDistance) / (fogEnd - fogStart);
        c.rgb = mix(fogColor.rgb, c.rgb, clamp(f, 0.0, 1.0));
    }
    gl_FragColor = c;
}
)";
