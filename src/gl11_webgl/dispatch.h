// Each GL call's rules in one table, and the dispatch every entry point goes through: refused where GL refuses it,
// recorded into an open list, or run.
#pragma once

#include "context.h"

#include <functional>

// The subset's entry points, one row of callRules each; the variants (glColor3f, glLightf...) go through these.
enum GlCall {
    callEnable, callDisable, callIsEnabled, callGetIntegerv, callGetFloatv, callGetBooleanv, callGetString,
    callGetError, callShadeModel,
    callMatrixMode, callLoadIdentity, callLoadMatrixf, callMultMatrixf, callPushMatrix, callPopMatrix, callTranslatef,
    callScalef, callRotatef, callOrtho, callFrustum, callViewport,
    callLightfv, callLightModelfv, callMaterialfv, callColorMaterial, callFogfv,
    callDepthFunc, callDepthMask, callStencilFunc, callStencilOp, callStencilMask, callBlendFunc, callColorMask,
    callScissor, callCullFace, callFrontFace, callPolygonMode, callClearColor, callClearStencil, callClearDepth,
    callClear, callFlush, callFinish, callReadBuffer, callDrawBuffer, callReadPixels,
    callGenTextures, callDeleteTextures, callBindTexture, callTexImage2D, callTexSubImage2D, callTexParameteri,
    callTexEnvi, callCopyTexSubImage2D,
    callPushAttrib, callPopAttrib, callPushClientAttrib, callPopClientAttrib,
    callColor4f, callNormal3f, callTexCoord2f, callVertex3f, callBegin, callEnd, callEnableClientState,
    callDisableClientState, callVertexPointer, callColorPointer, callTexCoordPointer, callNormalPointer,
    callDrawArrays, callPixelStorei,
    callGenLists, callIsList, callNewList, callEndList, callCallList, callDeleteLists,
    callCount
};

// Where a call may be made; elsewhere it records GL_INVALID_OPERATION and does nothing.
enum CallPlace { anywhere, outsidePrimitive, insidePrimitive };

// What a call does while a list is open.
enum CallListing {
    runsAtOnce,     // never recorded: queries, objects, images, client state
    recorded,       // recorded into the list instead of run
    recordedAndRun, // recorded, and set at once for the list's own vertices: the current values
    batched         // its primitive goes into the list as triangles
};

// How a recorded call goes into a list, beyond being appended: what its flat copy (the list's matrix calls taken
// into its vertices, its batches joined) must know of it.
enum Recording {
    noRecording,
    plainRecording,           // state the flat copy draws with as it is
    currentValueRecording,    // current values, which the list's own batches may carry instead
    vertexStateRecording,     // a switch the flat copy carries in its vertices (GL_NORMALIZE, culling)
    matrixRecording,          // a modelview product, push or pop, taken into the flat copy's vertices
    modelviewRecording,       // reads or sets a matrix whole: the list is drawn as recorded, not flat
    currentUnknownRecording,  // may give back any current value when run (glPopAttrib)
    nestedListRecording       // another list, taken into the flat copy whole when it is flat itself
};

struct CallRule {
    GlCall call;      // its own index, checked as the table compiles
    const char *name; // GL's name of the entry point
    CallPlace place;
    CallListing listing;
    Recording recording;
};
extern const CallRule callRules[callCount]; // one row a call, in GlCall's order (call_table.cpp)

// What a list needs of a recorded call's arguments, by its kind of recording.
struct ListNote {
    bool asPlain = false;                // these arguments are recorded as plain state (another capability, a
                                         // light's colour, an invalid mode that gives its error when run)
    int attributes = 0;                  // currentValueRecording: the current values set (carries*)
    VertexState which = vertexNormalize; // vertexStateRecording: the switch set,
    int mode = stateAsDrawn;             // to stateOn, stateOff or a glCullFace cull* value
    MatrixCall matrix = matrixMultiply;  // matrixRecording: what the call does to the modelview,
    const Matrix *factor = nullptr;      // and the factor of a product
    GLuint list = 0;                     // nestedListRecording: the list called
};

bool refusedHere(GlCall call); // records GL_INVALID_OPERATION and returns true where callRules does not allow it
bool runsInsidePrimitive(Recording recording); // a recorded call that a list runs between glBegin and glEnd
// Appends the call to the open list as its kind of recording says (lists.cpp); needs compiling().
void recordListCall(Recording recording, const ListNote &note, std::function<void()> call);

// The one path of every entry point: work is what the call does. Nothing is allocated unless a list records it.
template <typename Work>
void dispatch(GlCall call, const Work &work, const ListNote &note = ListNote()) // runs work unless refused or recorded
{
    if (refusedHere(call))
        return;
    const CallRule &rule = callRules[call];
    if (rule.listing == recorded || rule.listing == recordedAndRun) {
        // Between glBegin and glEnd a current value or a called list goes into the vertices being built instead.
        if (compiling() && !(insideBeginEnd() && runsInsidePrimitive(rule.recording))) {
            recordListCall(rule.recording, note, work);
            if (rule.listing == recorded)
                return;
        }
    }
    work();
}
