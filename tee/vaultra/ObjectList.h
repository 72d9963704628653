// The objects the application keeps by identifier: a circular doubly linked
// list whose nodes hold a 16-bit identifier, the object and the links. The
// list holds one reference on each object it keeps.
#pragma once

#include <cstdint>

#include "fenn/FennObject.h"

struct ObjectListNode {
    uint16_t id;
    FennObject object;
    ObjectListNode* prev;
    ObjectListNode* next;
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(ObjectListNode) == 20, "an object list node is 20 bytes");
#endif

// An all-zero list is empty.
struct ObjectList {
    ObjectListNode* first;
};

// Results of the list's own.
constexpr int32_t kObjectListNoObject = 10;   // null object, or no object under the identifier
constexpr int32_t kObjectListDuplicate = 11;  // the identifier is taken
constexpr int32_t kObjectListNoMemory = 12;

// Retains and keeps `object` under `id`. A taken identifier leaves the list
// and the object's references as they were.
int32_t ObjectList_append(ObjectList* list, uint16_t id, FennObject object);
// The object under `id`, not retained.
int32_t ObjectList_find(const ObjectList* list, uint16_t id, FennObject* object);
// Releases every object and empties the list.
void ObjectList_release(ObjectList* list);

// The application's list: the memory space and what registers with it.
extern ObjectList gAppObjectList;
// Identifier of the memory-space object in the list.
constexpr uint16_t CTAMemorySpace_UID = 6;
