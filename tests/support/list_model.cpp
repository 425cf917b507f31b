// Display-list models: placement, painting and face state of parts, and their emission through immediate mode.
#include "list_model.h"

#include <cmath>

// Builds drawable geometry in memory and sends it to GL in one pass. Matrix calls accumulate on
// the right, and placed carries copied vertices and normals through the result. The painting and
// face-state helpers also return altered copies, so they can be nested, while append extends a
// model in place and thereby fixes drawing order. drawModel finally turns the stored state and
// vertices into immediate-mode calls.
ModelMatrix::ModelMatrix()
{
    for (int i = 0; i < 16; i++)
        m[i] = i % 5 == 0 ? 1 : 0;
}

// Computes m = m * b, with the element at (row, column) stored at 4 * column + row. The product is
// built aside because each old entry of m is needed for several sums.
static void multiplyRight(double m[16], const double b[16])
{
    double product[16];
    for (int column = 0; column < 4; column++)
        for (int row = 0; row < 4; row++) {
            double sum = 0;
            for (int k = 0; k < 4; k++)
                sum += m[4 * k + row] * b[4 * column + k];
            product[4 * column + row] = sum;
        }
    for (int i = 0; i < 16; i++)
        m[i] = product[i];
}

// Multiplying on the right means the last call in a chain acts on a point first: translate(5, 0,
// 0).scale(2, 2, 2) takes x = 1 to 7, while the reverse order gives 12.
ModelMatrix &ModelMatrix::translate(double x, double y, double z)
{
    ModelMatrix t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    multiplyRight(m, t.m);
    return *this;
}

ModelMatrix &ModelMatrix::scale(double x, double y, double z)
{
    ModelMatrix t;
    t.m[0] = x;
    t.m[5] = y;
    t.m[10] = z;
    multiplyRight(m, t.m);
    return *this;
}

// The axis is used as given, without normalising, so it must have unit length. For 90 degrees
// about z, c is 0 and s is 1, and the x axis turns onto the y axis.
ModelMatrix &ModelMatrix::rotate(double degrees, double x, double y, double z)
{
    double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a), k = 1 - c;
    // Rodrigues' rotation about the unit axis (x, y, z), column-major.
    const double r[16] = {
        x * x * k + c,     y * x * k + z * s, z * x * k - y * s, 0,
        x * y * k - z * s, y * y * k + c,     z * y * k + x * s, 0,
        x * z * k + y * s, y * z * k - x * s, z * z * k + c,     0,
        0,                 0,                 0,                 1,
    };
    multiplyRight(m, r);
    return *this;
}

void ModelMatrix::apply(const double in[3], double out[3]) const
{
    const double v[3] = {in[0], in[1], in[2]}; // in and out may be the same
    for (int row = 0; row < 3; row++)
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row];
}

// Normals need the inverse transpose to stay perpendicular under uneven scaling, and translation
// does not affect them. After scale(2, 1, 1) the normal (1, 0, 0) becomes (0.5, 0, 0); the length
// is not restored here. The linear part must be invertible, so no scale factor may be 0.
void ModelMatrix::applyToNormal(const double in[3], double out[3]) const
{
    // The inverse transpose of the linear part A is its cofactor matrix over its determinant.
    auto a = [this](int row, int column) { return m[4 * column + row]; };
    double cofactor[3][3];
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++) {
            // Taking the other rows and columns cyclically builds the cofactor's sign into the
            // difference, so no separate alternating sign is needed.
            int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (column + 1) % 3, c1 = (column + 2) % 3;
            cofactor[row][column] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    double determinant = a(0, 0) * cofactor[0][0] + a(0, 1) * cofactor[0][1] + a(0, 2) * cofactor[0][2];
    const double v[3] = {in[0], in[1], in[2]}; // in and out may be the same
    for (int row = 0; row < 3; row++)
        out[row] = (cofactor[row][0] * v[0] + cofactor[row][1] * v[1] + cofactor[row][2] * v[2]) / determinant;
}

Model placed(const Model &part, const ModelMatrix &matrix)
{
    Model model = part;
    for (ModelPrimitive &primitive : model)
        for (ModelVertex &vertex : primitive.vertices) {
            matrix.apply(vertex.position, vertex.position);
            matrix.applyToNormal(vertex.normal, vertex.normal);
        }
    return model;
}

// Marking the first primitive is enough because GL keeps the current colour, which lasts until a
// later primitive sets its own. An empty model comes back empty.
Model painted(const Model &part, float r, float g, float b, float a)
{
    Model model = part;
    if (!model.empty()) {
        const float colour[4] = {r, g, b, a};
        model[0].colourSet = true;
        for (int i = 0; i < 4; i++)
            model[0].colour[i] = colour[i];
    }
    return model;
}

Model textured(const Model &part)
{
    return painted(part, 1, 1, 1);
}

Model normalized(const Model &part)
{
    Model model = part;
    for (ModelPrimitive &primitive : model)
        primitive.normalize = true;
    return model;
}

Model withFrontFace(const Model &part, GLenum frontFace)
{
    Model model = part;
    for (ModelPrimitive &primitive : model)
        primitive.frontFace = frontFace;
    return model;
}

Model withCullFace(const Model &part, GLenum cullFace)
{
    Model model = part;
    for (ModelPrimitive &primitive : model)
        primitive.cullFace = cullFace;
    return model;
}

// The two arguments must be different vectors, since a vector cannot insert a range of its own
// elements.
void append(Model &model, const Model &part)
{
    model.insert(model.end(), part.begin(), part.end());
}

static void setEnabled(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void drawModel(const Model &model)
{
    for (const ModelPrimitive &primitive : model) {
        if (primitive.colourSet)
            glColor4fv(primitive.colour);
        // Face state is sent for each primitive, so nothing carries over from the previous one,
        // and before glBegin, because GL rejects these calls inside a begin/end pair.
        glFrontFace(primitive.frontFace);
        setEnabled(GL_CULL_FACE, primitive.culling);
        glCullFace(primitive.cullFace);
        setEnabled(GL_NORMALIZE, primitive.normalize);
        glBegin(primitive.mode);
        for (const ModelVertex &vertex : primitive.vertices) {
            // glVertex captures the current normal and texture coordinate, so both must be sent
            // before it.
            glNormal3dv(vertex.normal);
            if (vertex.texCoordSent)
                glTexCoord2d(vertex.s, vertex.t);
            glVertex3dv(vertex.position);
        }
        glEnd();
    }
}
