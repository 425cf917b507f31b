// What every display list of the scene should draw, written from the scene's dimensions: the parts (box, tube, disc,
// quads) vertex by vertex, the lists as their parts placed, painted and drawn under the face state they ask for.
#include "expected_lists.h"

#include "scene/scene.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

static ModelVertex vertex(double x, double y, double z, const double normal[3])
{
    return ModelVertex{{x, y, z}, {normal[0], normal[1], normal[2]}, false, 0, 0};
}

static ModelVertex texturedVertex(double s, double t, double x, double y, double z, const double normal[3])
{
    return ModelVertex{{x, y, z}, {normal[0], normal[1], normal[2]}, true, s, t};
}

static ModelPrimitive primitive(GLenum mode, const std::vector<ModelVertex> &vertices)
{
    ModelPrimitive p;
    p.mode = mode;
    p.vertices = vertices;
    return p;
}

// ---- Parts ----------------------------------------------------------------------------------------------------

// The cube from -1 to 1, six quads, each counter-clockwise from outside; (s, t) from the repeat counts.
static Model box(double sx, double tx, double sy, double ty, double sz, double tz)
{
    const double left[3] = {-1, 0, 0}, back[3] = {0, 0, -1}, right[3] = {1, 0, 0}, front[3] = {0, 0, 1},
                 top[3] = {0, 1, 0}, bottom[3] = {0, -1, 0};
    return {primitive(GL_QUADS, {
        texturedVertex(sx, 0, -1, -1, 1, left), texturedVertex(sx, tx, -1, 1, 1, left),
        texturedVertex(0, tx, -1, 1, -1, left), texturedVertex(0, 0, -1, -1, -1, left),
        texturedVertex(sz, 0, -1, -1, -1, back), texturedVertex(sz, tz, -1, 1, -1, back),
        texturedVertex(0, tz, 1, 1, -1, back), texturedVertex(0, 0, 1, -1, -1, back),
        texturedVertex(sx, 0, 1, -1, 1, right), texturedVertex(0, 0, 1, -1, -1, right),
        texturedVertex(0, tx, 1, 1, -1, right), texturedVertex(sx, tx, 1, 1, 1, right),
        texturedVertex(sz, 0, -1, -1, 1, front), texturedVertex(0, 0, 1, -1, 1, front),
        texturedVertex(0, tz, 1, 1, 1, front), texturedVertex(sz, tz, -1, 1, 1, front),
        texturedVertex(sy, 0, 1, 1, -1, top), texturedVertex(0, 0, -1, 1, -1, top),
        texturedVertex(0, ty, -1, 1, 1, top), texturedVertex(sy, ty, 1, 1, 1, top),
        texturedVertex(sy, 0, 1, -1, -1, bottom), texturedVertex(sy, ty, 1, -1, 1, bottom),
        texturedVertex(0, ty, -1, -1, 1, bottom), texturedVertex(0, 0, -1, -1, -1, bottom),
    })};
}

// The single-precision angles of a loop that adds pi / segments while below end, as the scene's loops count.
static std::vector<float> loopAngles(int segmentsPerHalfTurn, float end)
{
    std::vector<float> angles;
    float step = 3.1415927f / segmentsPerHalfTurn;
    for (float angle = 0; angle < end; angle += step)
        angles.push_back(angle);
    return angles;
}

// Open cylinder about y, one quad strip, normals leaning up by the half-height; inward tubes face their axis.
static Model tube(double halfHeight, double radius, bool outward)
{
    ModelPrimitive strip = primitive(GL_QUAD_STRIP, {});
    for (float angle : loopAngles(6, 6.2831855f)) {
        double x = radius * std::sin((double)angle), z = radius * std::cos((double)angle);
        double normal[3] = {outward ? x : -x, halfHeight, outward ? z : -z};
        double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        for (double &component : normal)
            component /= length;
        strip.vertices.push_back(texturedVertex(0, 1, x, halfHeight, z, normal));
        strip.vertices.push_back(texturedVertex(0, 0, x, -halfHeight, z, normal));
    }
    strip.frontFace = outward ? GL_CCW : GL_CW;
    return {strip};
}

// Flat disc sector in z = 0 facing -z, one fan from the centre; the texture's inscribed circle over it.
static Model discSector(double radius, float sweep)
{
    const double normal[3] = {0, 0, -1};
    ModelPrimitive fan = primitive(GL_TRIANGLE_FAN, {texturedVertex(0.5, 0.5, 0, 0, 0, normal)});
    for (float angle : loopAngles(9, sweep)) {
        double s = std::sin((double)angle), c = std::cos((double)angle);
        fan.vertices.push_back(texturedVertex(0.5 + 0.5 * s, 0.5 + 0.5 * c, radius * s, radius * c, 0, normal));
    }
    return {fan};
}

// A quad in the plane x = 0 drawn twice: lit from -x, then with culling off lit from +x; culling ends on.
static Model twoSided(const std::vector<ModelVertex> &corners)
{
    ModelPrimitive first = primitive(GL_QUADS, corners), second = primitive(GL_QUADS, corners);
    for (ModelVertex &v : first.vertices)
        v.normal[0] = -1;
    for (ModelVertex &v : second.vertices)
        v.normal[0] = 1;
    second.culling = false;
    return {first, second};
}

// Corners of a two-sided panel in x = 0, width along z and height along y, counter-clockwise from -x.
static std::vector<ModelVertex> panelCorners(double width, double height, double sRepeat, double tRepeat,
                                             bool texCoords)
{
    const double none[3] = {0, 0, 0};
    std::vector<ModelVertex> corners = {
        texturedVertex(sRepeat, 0, 0, height, 0, none), texturedVertex(sRepeat, tRepeat, 0, 0, 0, none),
        texturedVertex(0, tRepeat, 0, 0, width, none), texturedVertex(0, 0, 0, height, width, none),
    };
    for (ModelVertex &corner : corners)
        corner.texCoordSent = texCoords;
    return corners;
}

static Model at(const Model &part, double x, double y, double z)
{
    return placed(part, ModelMatrix().translate(x, y, z));
}

static Model joined(std::initializer_list<Model> parts)
{
    Model model;
    for (const Model &part : parts)
        append(model, part);
    return model;
}

// ---- Ground, sky, mirror ------------------------------------------------------------------------------------------

static const double up[3] = {0, 1, 0};
static const double down[3] = {0, -1, 0};
static const double towardScene[3] = {0, 0, -1};

// 10 x 10 tiles of 20, each showing the grass once; or one quad taking the current texture coordinate.
static Model ground(bool uniform)
{
    ModelPrimitive quads = primitive(GL_QUADS, {});
    if (uniform) {
        quads.vertices = {vertex(-100, 0, -100, up), vertex(-100, 0, 100, up), vertex(100, 0, 100, up),
                          vertex(100, 0, -100, up)};
    } else {
        for (int x = -100; x < 100; x += 20)
            for (int z = -100; z < 100; z += 20) {
                quads.vertices.push_back(texturedVertex(1, 0, x, 0, z, up));
                quads.vertices.push_back(texturedVertex(1, 1, x, 0, z + 20, up));
                quads.vertices.push_back(texturedVertex(0, 1, x + 20, 0, z + 20, up));
                quads.vertices.push_back(texturedVertex(0, 0, x + 20, 0, z, up));
            }
    }
    return textured({quads});
}

// Two 1600 x 800 halves at height 100 facing down, the sky texture once on each.
static Model sky()
{
    return textured({primitive(GL_QUADS, {
        texturedVertex(1, 0, 800, 100, 800, down), texturedVertex(1, 1, -800, 100, 800, down),
        texturedVertex(0, 1, -800, 100, 0, down), texturedVertex(0, 0, 800, 100, 0, down),
        texturedVertex(1, 0, 800, 100, 0, down), texturedVertex(1, 1, -800, 100, 0, down),
        texturedVertex(0, 1, -800, 100, -800, down), texturedVertex(0, 0, 800, 100, -800, down),
    })});
}

static Model halfDisc()
{
    return discSector(4, 3.1415927f);
}

static Model mirrorRectangle()
{
    return {primitive(GL_QUADS, {vertex(-4, 0, 0, towardScene), vertex(-4, 6, 0, towardScene),
                                 vertex(4, 6, 0, towardScene), vertex(4, 0, 0, towardScene)})};
}

// Rectangle -4..4 x -5..1 between a half disc above (centre y = 0.5) and one below (centre y = -4.5).
static Model mirrorOutline()
{
    ModelMatrix upper = ModelMatrix().translate(0, 0.5, 0).rotate(90, 0, 0, 1);
    ModelMatrix lower = upper;
    lower.translate(-5, 0, 0).rotate(180, 0, 0, 1);
    return joined({placed(halfDisc(), upper), placed(halfDisc(), lower), at(mirrorRectangle(), 0, -5, 0)});
}

// Stood up in the plane z = 101, stretched to 39 x 16.
static Model mirror()
{
    return placed(mirrorOutline(), ModelMatrix().translate(-5, 8, 101).rotate(90, 0, 0, 1).scale(2, 3, 1));
}

// ---- Columns, roof, temple ------------------------------------------------------------------------------------

static Model slab(double centreY)
{
    return normalized(placed(box(2, 0.5, 2, 2, 2, 0.5), ModelMatrix().translate(0, centreY, 0).scale(4, 0.65, 4)));
}

static Model columnSlabs()
{
    return joined({slab(0.5), slab(20.5)});
}

static Model columnShaft()
{
    return at(tube(10, 3, true), 0, 10, 0);
}

static Model column()
{
    return joined({columnSlabs(), columnShaft()});
}

static Model roofSlope()
{
    const double normal[3] = {0, 0.70710677, 0.70710677};
    return {primitive(GL_QUADS, {texturedVertex(0, 0, 0, 0, 1, normal), texturedVertex(0, 1, 2, 0, 1, normal),
                                 texturedVertex(1, 1, 1.5, 1, 0, normal), texturedVertex(1, 0, 0.5, 1, 0, normal)})};
}

static Model roofEnd()
{
    const double normal[3] = {-0.8944272, 0.4472136, 0};
    return {primitive(GL_TRIANGLES, {texturedVertex(0, 0, 0, 0, 1, normal), texturedVertex(0.5, 0.5, 0.5, 1, 0, normal),
                                     texturedVertex(1, 0, 0, 0, -1, normal)})};
}

// Hip roof over 0..2 x -1..1, ridge at 1: each face and its mirror image, which keeps its front outside.
static Model roof()
{
    Model slopes = joined({roofSlope(), withFrontFace(placed(roofSlope(), ModelMatrix().scale(1, 1, -1)), GL_CW)});
    Model ends = joined({roofEnd(), withFrontFace(placed(roofEnd(), ModelMatrix().translate(2, 0, 0).scale(-1, 1, 1)),
                                                  GL_CW)});
    return normalized(joined({slopes, ends}));
}

// Platform (y 0..4) and top slab (y 26..30) over -20..20 x -40..40, marble 20 times along z.
static Model templeSlabs()
{
    Model platform = placed(box(20, 1, 1, 1, 10, 1), ModelMatrix().scale(20, 2, 40).translate(0, 1, 0));
    Model top = placed(box(20, 1, 1, 1, 10, 1), ModelMatrix().scale(20, 2, 40).translate(0, 14, 0));
    return normalized(joined({platform, top}));
}

// Six columns on the platform at x = +-15, z = 0, +-35, in the order the list stands them.
static Model templeColumns()
{
    const double where[6][2] = {{15, 0}, {15, 35}, {15, -35}, {-15, 0}, {-15, 35}, {-15, -35}};
    Model columns;
    for (const double *place : where)
        append(columns, at(column(), place[0], 4, place[1]));
    return columns;
}

// Eaves on the top slab's outline at y = 30, ridge at 40 from x = -10 to 10.
static Model templeRoof()
{
    return placed(roof(), ModelMatrix().scale(20, 10, 40).translate(-1, 3, 0));
}

static Model temple()
{
    return joined({templeSlabs(), templeColumns(), templeRoof()});
}

static Model templeSeen()
{
    return joined({textured(templeSlabs()), painted(templeColumns(), 200 / 255.0f, 200 / 255.0f, 200 / 255.0f),
                   textured(templeRoof())});
}

// ---- Trees ---------------------------------------------------------------------------------------------------

static const float bark[3] = {132 / 255.0f, 103 / 255.0f, 75 / 255.0f};
static const float leafGreen[3] = {0, 200 / 255.0f, 0};

static Model leaf()
{
    return {primitive(GL_TRIANGLES, {vertex(0, 0, 0, up), vertex(-0.5, 0, 0.5, up), vertex(0.5, 0, 0.5, up)})};
}

static Model branch()
{
    return tube(6, 1, true);
}

// Each fork half the size of the one before, three branches at 50 degrees, five leaves at every tip.
static void growTree(int depth, const ModelMatrix &placement, Model &wood, Model &leaves)
{
    if (depth == 3) {
        const double leafAngles[5][2] = {{150, 50}, {120, -10}, {180, -5}, {-90, 50}, {20, 50}};
        for (const double *angles : leafAngles) {
            ModelMatrix m = placement;
            m.scale(25, 25, 25).rotate(angles[0], 0, 1, 0).rotate(angles[1], 0, 0, 1);
            append(leaves, placed(leaf(), m));
        }
        return;
    }
    if (depth != 0)
        append(wood, placed(branch(), placement));
    ModelMatrix fork = placement;
    fork.rotate(180, 0, 1, 0).translate(0, 6, 0).scale(0.5, 0.5, 0.5);
    for (double angle : {150, -90, 20}) {
        ModelMatrix m = fork;
        m.rotate(angle, 0, 1, 0).rotate(50, 0, 0, 1).translate(0, 6, 0);
        growTree(depth + 1, m, wood, leaves);
    }
}

// Trunk of radius 0.9 from y = 0 to 6, then the crown: wood first, then the leaves, normals of unit length.
static ListModel tree(bool seen)
{
    ListModel model;
    model.tree = true;
    model.model = at(tube(3, 0.9, true), 0, 3, 0);
    growTree(0, ModelMatrix(), model.model, model.leaves);
    model.model = normalized(model.model);
    model.leaves = normalized(model.leaves);
    if (seen) {
        model.model = painted(model.model, bark[0], bark[1], bark[2]);
        model.leaves = painted(model.leaves, leafGreen[0], leafGreen[1], leafGreen[2]);
    }
    return model;
}

// ---- Stairs and path ---------------------------------------------------------------------------------------------

// A step 10 wide, 1 high, 2 deep: top, front, left and right faces.
static Model step()
{
    const double front[3] = {0, 0, 1}, left[3] = {-1, 0, 0}, right[3] = {1, 0, 0};
    return {primitive(GL_QUADS, {
        vertex(0, 1, 0, up), vertex(0, 1, 2, up), vertex(10, 1, 2, up), vertex(10, 1, 0, up),
        vertex(0, 1, 2, front), vertex(0, 0, 2, front), vertex(10, 0, 2, front), vertex(10, 1, 2, front),
        vertex(0, 1, 0, left), vertex(0, 0, 0, left), vertex(0, 0, 2, left), vertex(0, 1, 2, left),
        vertex(10, 1, 0, right), vertex(10, 1, 2, right), vertex(10, 0, 2, right), vertex(10, 0, 0, right),
    })};
}

// Four steps, each 1 higher and 2 further toward -z.
static Model stairs()
{
    Model model;
    for (int k = 0; k < 4; k++)
        append(model, at(step(), 0, k, -2 * k));
    return model;
}

// Twelve 8 x 8 tiles (two across, six along), then a 16 x 4 strip, at height 0.05, the texture once on each.
static Model path()
{
    ModelPrimitive quads = primitive(GL_QUADS, {});
    auto tile = [&](double x0, double z0, double x1, double z1) {
        quads.vertices.push_back(texturedVertex(1, 0, x1, 0.05, z0, up));
        quads.vertices.push_back(texturedVertex(1, 1, x0, 0.05, z0, up));
        quads.vertices.push_back(texturedVertex(0, 1, x0, 0.05, z1, up));
        quads.vertices.push_back(texturedVertex(0, 0, x1, 0.05, z1, up));
    };
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 6; j++)
            tile(8 * i, 8 * j, 8 * i + 8, 8 * j + 8);
    tile(0, 48, 16, 52);
    return {quads};
}

// ---- House ---------------------------------------------------------------------------------------------------

// 10 long, 8 high in x = 0; one face toward +x and one toward -x, both kept under culling.
static Model wallPanel()
{
    const double plusX[3] = {1, 0, 0}, minusX[3] = {-1, 0, 0};
    return {primitive(GL_QUADS, {
        texturedVertex(5, 4, 0, 8, 0, plusX), texturedVertex(0, 4, 0, 8, 10, plusX),
        texturedVertex(0, 0, 0, 0, 10, plusX), texturedVertex(5, 0, 0, 0, 0, plusX),
        texturedVertex(5, 0, 0, 8, 0, minusX), texturedVertex(5, 4, 0, 0, 0, minusX),
        texturedVertex(0, 4, 0, 0, 10, minusX), texturedVertex(0, 0, 0, 8, 10, minusX),
    })};
}

static Model wall()
{
    return joined({wallPanel(), at(wallPanel(), 0, 0, 10)});
}

static Model wallSide() { return twoSided(panelCorners(3, 8, 1.5, 3, true)); }
static Model wallStrip() { return twoSided(panelCorners(4, 2, 2, 1, true)); }
static Model doorLeaf() { return twoSided(panelCorners(4, 6, 2, 3, true)); }

static Model windowPane()
{
    return painted(twoSided(panelCorners(4, 4, 0, 0, false)), 0, 0, 0.6f, 0.25f);
}

// Side walls in x = 0 and x = 10 (z 0..20); the front wall in z = 0 around the door opening 3..7 (y below 6); the
// back wall in z = 20 around the window opening 3..7 (y 2..6). A panel turned a quarter about y lies in z = 0.
static Model walls()
{
    ModelMatrix turned = ModelMatrix().translate(10, 0, 0).rotate(90, 0, 1, 0);
    auto front = [&](const Model &part, double x, double y) {
        return placed(part, ModelMatrix(turned).translate(0, y, x - 10));
    };
    auto back = [&](const Model &part, double x, double y) {
        return placed(part, ModelMatrix(turned).translate(-20, y, x - 10));
    };
    return joined({wall(), at(wall(), 10, 0, 0), front(wallSide(), 0, 0), front(wallSide(), 7, 0),
                   front(wallStrip(), 3, 6), back(wallSide(), 0, 0), back(wallSide(), 7, 0), back(wallStrip(), 3, 0),
                   back(wallStrip(), 3, 6)});
}

// Open in the plane x = 7 from z = -4 to 0, hinged at the door opening.
static Model openDoor(const Model &leafModel)
{
    return at(leafModel, 7, 0, -4);
}

// Over -1..11 x -1..21, eaves at 7.5, ridge at 11.5 along x = 5.
static Model houseRoof(const Model &roofModel)
{
    return placed(roofModel, ModelMatrix().translate(5, 7.5, 21).rotate(90, 0, 1, 0).scale(11, 4, 6));
}

static Model houseFloor()
{
    return textured({primitive(GL_QUADS, {texturedVertex(1, 0, 0, 0.1, 20, up), texturedVertex(1, 1, 10, 0.1, 20, up),
                                          texturedVertex(0, 1, 10, 0.1, 0, up), texturedVertex(0, 0, 0, 0.1, 0, up)})});
}

// The bare house: walls, open door, the roof and again its underside (front faces culled); no floor, no pane.
static Model house()
{
    return joined({walls(), openDoor(doorLeaf()), houseRoof(roof()), withCullFace(houseRoof(roof()), GL_FRONT)});
}

static Model houseSeen()
{
    Model pane = placed(windowPane(), ModelMatrix().translate(3, 2, 20).rotate(90, 0, 1, 0));
    Model underside = painted(withCullFace(houseRoof(roof()), GL_FRONT), 50 / 255.0f, 50 / 255.0f, 50 / 255.0f);
    return joined({houseFloor(), textured(walls()), openDoor(textured(doorLeaf())), houseRoof(textured(roof())),
                   underside, pane});
}

// ---- Well ----------------------------------------------------------------------------------------------------

static const float stoneGrey = 128 / 255.0f;

static Model wellOuter() { return at(tube(1, 8, true), 0, 1, 0); }
static Model wellInner() { return at(tube(1, 7.5, false), 0, 1, 0); }

// A flat ring at y = 2 from radius 7.5 to 8, thirteen pairs a twelfth of a turn apart, front side up.
static Model wellRim()
{
    ModelPrimitive strip = primitive(GL_QUAD_STRIP, {});
    float angle = 0;
    for (int pair = 0; pair < 13; pair++, angle += 0.5235988f) {
        double s = std::sin((double)angle), c = std::cos((double)angle);
        strip.vertices.push_back(vertex(8 * s, 2, 8 * c, up));
        strip.vertices.push_back(vertex(7.5 * s, 2, 7.5 * c, up));
    }
    strip.frontFace = GL_CW;
    return {strip};
}

// A disc of radius 7 laid flat, facing up.
static Model water()
{
    return placed(discSector(7, 6.2831855f), ModelMatrix().rotate(90, 1, 0, 0));
}

static Model grey(const Model &part)
{
    return painted(part, stoneGrey, stoneGrey, stoneGrey);
}

// The water at y = 1, halfway up the walls.
static Model well(bool seen)
{
    if (seen)
        return joined({grey(wellOuter()), grey(wellInner()), grey(wellRim()), at(textured(water()), 0, 1, 0)});
    return joined({wellOuter(), wellInner(), wellRim(), at(water(), 0, 1, 0)});
}

// ---- The catalogue ----------------------------------------------------------------------------------------------

static const std::map<int, std::function<Model()>> &catalogue()
{
    static const std::map<int, std::function<Model()>> lists = {
        {columnSlabsList, columnSlabs},
        {columnShaftList, columnShaft},
        {columnList, column},
        {tiledGroundList, [] { return ground(false); }},
        {uniformGroundList, [] { return ground(true); }},
        {leafList, leaf},
        {leafSeenList, [] { return painted(leaf(), leafGreen[0], leafGreen[1], leafGreen[2]); }},
        {branchList, branch},
        {branchSeenList, [] { return painted(branch(), bark[0], bark[1], bark[2]); }},
        {roofSlopeList, roofSlope},
        {roofEndList, roofEnd},
        {roofList, roof},
        {templeList, temple},
        {templeSeenList, templeSeen},
        {halfDiscList, halfDisc},
        {mirrorOutlineList, mirrorOutline},
        {mirrorList, mirror},
        {mirrorRectangleList, mirrorRectangle},
        {mirrorGlassList, [] { return painted(mirror(), 0.6f, 0.6f, 0.6f, 0.25f); }},
        {stepList, step},
        {stairsList, stairs},
        {stairsSeenList, [] { return painted(stairs(), 1, 0, 0); }},
        {skyList, sky},
        {pathList, path},
        {pathSeenList, [] { return textured(path()); }},
        {wallPanelList, wallPanel},
        {wallList, wall},
        {doorLeafList, doorLeaf},
        {doorLeafSeenList, [] { return textured(doorLeaf()); }},
        {windowPaneList, windowPane},
        {wallSideList, wallSide},
        {wallStripList, wallStrip},
        {wallsList, walls},
        {wallsSeenList, [] { return textured(walls()); }},
        {roofSeenList, [] { return textured(roof()); }},
        {houseFloorList, houseFloor},
        {houseList, house},
        {houseSeenList, houseSeen},
        {waterList, water},
        {waterSeenList, [] { return textured(water()); }},
        {wellOuterList, wellOuter},
        {wellInnerList, wellInner},
        {wellOuterSeenList, [] { return grey(wellOuter()); }},
        {wellInnerSeenList, [] { return grey(wellInner()); }},
        {wellRimList, wellRim},
        {wellRimSeenList, [] { return grey(wellRim()); }},
        {wellList, [] { return well(false); }},
        {wellSeenList, [] { return well(true); }},
    };
    return lists;
}

bool hasListModel(int list)
{
    return list == treeList || list == treeSeenList || catalogue().count(list) != 0;
}

ListModel listModel(int list)
{
    if (list == treeList || list == treeSeenList)
        return tree(list == treeSeenList);
    ListModel model;
    model.model = catalogue().at(list)();
    return model;
}
