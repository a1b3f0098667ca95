#pragma once
// Bringing an object into view by its id: the search results, links between objects and the
// plus-object library name objects by ObjectRecord::ObjectId, which stays with the object while
// its index changes with the drawing order.
#include "app/DocumentData.h"

namespace tessaro {

class EditorCore;

// The index of the object whose ObjectId is `objectId`; -1 when none is.
int FindObjectByKey(const DocumentData& doc, int objectId);

// Shows the object with this id: its page becomes the current page, the canvas scrolls so
// that the object is in the middle of the client area (on each axis that scrolls; a node by
// its centre, an arc by the midpoint of its ends), and it becomes the only selected and the
// focused object. False (nothing changes) for an id no object bears.
bool GoToObject(EditorCore& core, int objectId);

}  // namespace tessaro
