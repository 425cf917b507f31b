// Each GL call's rules, in one table the dispatch reads: where GL allows it, and what an open list does with it.
#include "dispatch.h"

// Holds one constant row of rules for each GlCall value, with the helpers that read them. For
// every entry point, dispatch first asks refusedHere, so a misplaced call is neither recorded nor
// run. It then goes by the row's listing: while a list is open, a recorded call goes to
// recordListCall with its recording kind, unless runsInsidePrimitive lets it run inside an open
// glBegin. Batched calls take the same path through dispatch as those that run at once, so their
// own work must put the triangles into the list. Rows are found by index alone, so a new GlCall
// needs its row at the same position.
constexpr CallRule callRules[callCount] = {
    {callEnable, "glEnable", outsidePrimitive, recorded, vertexStateRecording},
    {callDisable, "glDisable", outsidePrimitive, recorded, vertexStateRecording},
    {callIsEnabled, "glIsEnabled", outsidePrimitive, runsAtOnce, noRecording},
    {callGetIntegerv, "glGetIntegerv", outsidePrimitive, runsAtOnce, noRecording},
    {callGetFloatv, "glGetFloatv", outsidePrimitive, runsAtOnce, noRecording},
    {callGetBooleanv, "glGetBooleanv", outsidePrimitive, runsAtOnce, noRecording},
    {callGetString, "glGetString", outsidePrimitive, runsAtOnce, noRecording},
    {callGetError, "glGetError", outsidePrimitive, runsAtOnce, noRecording},
    {callShadeModel, "glShadeModel", outsidePrimitive, recorded, plainRecording},

    {callMatrixMode, "glMatrixMode", outsidePrimitive, recorded, modelviewRecording},
    {callLoadIdentity, "glLoadIdentity", outsidePrimitive, recorded, modelviewRecording},
    {callLoadMatrixf, "glLoadMatrixf", outsidePrimitive, recorded, modelviewRecording},
    {callMultMatrixf, "glMultMatrixf", outsidePrimitive, recorded, matrixRecording},
    {callPushMatrix, "glPushMatrix", outsidePrimitive, recorded, matrixRecording},
    {callPopMatrix, "glPopMatrix", outsidePrimitive, recorded, matrixRecording},
    {callTranslatef, "glTranslatef", outsidePrimitive, recorded, matrixRecording},
    {callScalef, "glScalef", outsidePrimitive, recorded, matrixRecording},
    {callRotatef, "glRotatef", outsidePrimitive, recorded, matrixRecording},
    {callOrtho, "glOrtho", outsidePrimitive, recorded, modelviewRecording},
    {callFrustum, "glFrustum", outsidePrimitive, recorded, modelviewRecording},
    {callViewport, "glViewport", outsidePrimitive, recorded, plainRecording},

    {callLightfv, "glLightfv", outsidePrimitive, recorded, modelviewRecording}, // the position only: it is taken to eye space
    {callLightModelfv, "glLightModelfv", outsidePrimitive, recorded, plainRecording},
    {callMaterialfv, "glMaterialfv", anywhere, recorded, plainRecording},
    {callColorMaterial, "glColorMaterial", outsidePrimitive, recorded, plainRecording},
    {callFogfv, "glFogfv", outsidePrimitive, recorded, plainRecording},

    {callDepthFunc, "glDepthFunc", outsidePrimitive, recorded, plainRecording},
    {callDepthMask, "glDepthMask", outsidePrimitive, recorded, plainRecording},
    {callStencilFunc, "glStencilFunc", outsidePrimitive, recorded, plainRecording},
    {callStencilOp, "glStencilOp", outsidePrimitive, recorded, plainRecording},
    {callStencilMask, "glStencilMask", outsidePrimitive, recorded, plainRecording},
    {callBlendFunc, "glBlendFunc", outsidePrimitive, recorded, plainRecording},
    {callColorMask, "glColorMask", outsidePrimitive, recorded, plainRecording},
    {callScissor, "glScissor", outsidePrimitive, recorded, plainRecording},
    {callCullFace, "glCullFace", outsidePrimitive, recorded, vertexStateRecording},
    {callFrontFace, "glFrontFace", outsidePrimitive, recorded, vertexStateRecording},
    {callPolygonMode, "glPolygonMode", outsidePrimitive, recorded, plainRecording},
    {callClearColor, "glClearColor", outsidePrimitive, recorded, plainRecording},
    {callClearStencil, "glClearStencil", outsidePrimitive, recorded, plainRecording},
    {callClearDepth, "glClearDepth", outsidePrimitive, recorded, plainRecording},
    {callClear, "glClear", outsidePrimitive, recorded, plainRecording},
    {callFlush, "glFlush", outsidePrimitive, runsAtOnce, noRecording},
    {callFinish, "glFinish", outsidePrimitive, runsAtOnce, noRecording},
    {callReadBuffer, "glReadBuffer", outsidePrimitive, runsAtOnce, noRecording},
    {callDrawBuffer, "glDrawBuffer", outsidePrimitive, recorded, plainRecording},
    {callReadPixels, "glReadPixels", outsidePrimitive, runsAtOnce, noRecording},

    {callGenTextures, "glGenTextures", outsidePrimitive, runsAtOnce, noRecording},
    {callDeleteTextures, "glDeleteTextures", outsidePrimitive, runsAtOnce, noRecording},
    {callBindTexture, "glBindTexture", outsidePrimitive, recorded, plainRecording},
    // Images are not kept in lists: the code loads them outside any.
    {callTexImage2D, "glTexImage2D", outsidePrimitive, runsAtOnce, noRecording},
    {callTexSubImage2D, "glTexSubImage2D", outsidePrimitive, runsAtOnce, noRecording},
    {callTexParameteri, "glTexParameteri", outsidePrimitive, recorded, plainRecording},
    {callTexEnvi, "glTexEnvi", outsidePrimitive, recorded, plainRecording},
    {callCopyTexSubImage2D, "glCopyTexSubImage2D", outsidePrimitive, runsAtOnce, noRecording},

    {callPushAttrib, "glPushAttrib", outsidePrimitive, recorded, plainRecording},
    {callPopAttrib, "glPopAttrib", outsidePrimitive, recorded, currentUnknownRecording},
    {callPushClientAttrib, "glPushClientAttrib", anywhere, runsAtOnce, noRecording},
    {callPopClientAttrib, "glPopClientAttrib", anywhere, runsAtOnce, noRecording},

    {callColor4f, "glColor4f", anywhere, recordedAndRun, currentValueRecording},
    {callNormal3f, "glNormal3f", anywhere, recordedAndRun, currentValueRecording},
    {callTexCoord2f, "glTexCoord2f", anywhere, recordedAndRun, currentValueRecording},
    {callVertex3f, "glVertex3f", anywhere, runsAtOnce, noRecording}, // outside a primitive it does nothing
    {callBegin, "glBegin", outsidePrimitive, runsAtOnce, noRecording},
    {callEnd, "glEnd", insidePrimitive, batched, noRecording},
    // GL leaves the client state's calls between glBegin and glEnd undefined, an error or not: they are taken.
    {callEnableClientState, "glEnableClientState", anywhere, runsAtOnce, noRecording},
    {callDisableClientState, "glDisableClientState", anywhere, runsAtOnce, noRecording},
    {callVertexPointer, "glVertexPointer", anywhere, runsAtOnce, noRecording},
    {callColorPointer, "glColorPointer", anywhere, runsAtOnce, noRecording},
    {callTexCoordPointer, "glTexCoordPointer", anywhere, runsAtOnce, noRecording},
    {callNormalPointer, "glNormalPointer", anywhere, runsAtOnce, noRecording},
    {callDrawArrays, "glDrawArrays", outsidePrimitive, batched, noRecording},
    {callPixelStorei, "glPixelStorei", outsidePrimitive, runsAtOnce, noRecording},

    {callGenLists, "glGenLists", outsidePrimitive, runsAtOnce, noRecording},
    {callIsList, "glIsList", outsidePrimitive, runsAtOnce, noRecording},
    {callNewList, "glNewList", outsidePrimitive, runsAtOnce, noRecording},
    {callEndList, "glEndList", outsidePrimitive, runsAtOnce, noRecording},
    {callCallList, "glCallList", anywhere, recorded, nestedListRecording},
    {callDeleteLists, "glDeleteLists", outsidePrimitive, runsAtOnce, noRecording},
};

// A row out of place would give a call another's rules.
static constexpr bool rowsInOrder()
{
    // Compares each row's own call with its index. With the glEnable and glDisable rows swapped,
    // index 0 would hold callDisable, which is 1, and the check fails at once. A forgotten row is
    // caught too: the array has callCount entries whatever is listed, so the last one would be
    // zero-filled and read as callEnable.
    for (int i = 0; i < callCount; i++)
        if (callRules[i].call != i)
            return false;
    return true;
}
// Checked while compiling, so lookups need no search or test when the program runs. Only the call
// field is compared: a wrong name, place, listing or recording in a row still compiles.
static_assert(rowsInOrder(), "each GlCall's row stands at its index");

// A true result means the error is already recorded, so the caller has only to return. Because
// dispatch asks this before it looks at any open list, a misplaced call gives its error at once,
// not when the list is later called. The argument must be a real call: callCount has no row.
bool refusedHere(GlCall call)
{
    // The test for anywhere has to come first, or such calls would be treated as outsidePrimitive.
    // The other two places are allowed when wanting to be inside equals being inside: glEnd within
    // a primitive gives true == true and passes, while glClear there gives false == true and is
    // refused.
    CallPlace place = callRules[call].place;
    if (place == anywhere || (place == insidePrimitive) == insideBeginEnd())
        return false;
    // glGetError is itself an outsidePrimitive call, so asking for the error between glBegin and
    // glEnd is refused here as well.
    recordError(GL_INVALID_OPERATION);
    return true;
}

// Asked by dispatch only when a list is open and glBegin has been called without its glEnd. True
// skips the recording and runs the call's work now.
bool runsInsidePrimitive(Recording recording)
{
    // In the table these two kinds belong to glColor4f, glNormal3f, glTexCoord2f and glCallList.
    // Giving another row one of them also changes what that call does inside a primitive while a
    // list is open.
    return recording == currentValueRecording || recording == nestedListRecording;
}
