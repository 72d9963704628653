#include "ObjectList.h"

#include "FrameworkLog.h"
#include "tvex/tvex.h"

ObjectList gAppObjectList = {nullptr};

int32_t ObjectList_append(ObjectList* list, uint16_t id, FennObject object) {
    if (list == nullptr || Fenn_isNull(object)) return kObjectListNoObject;
    FennObject present;
    if (ObjectList_find(list, id, &present) == FENN_OK) return kObjectListDuplicate;
    auto* node = static_cast<ObjectListNode*>(tvex_malloc(sizeof(ObjectListNode)));
    if (node == nullptr) {
        tvex_log(kFrameworkLogLevel, "ObjectList_append() out of memory: %u bytes",
                 static_cast<unsigned>(sizeof(ObjectListNode)));
        return kObjectListNoMemory;
    }
    Fenn_retain(object);
    node->id = id;
    node->object = object;
    if (list->first == nullptr) {
        node->prev = node;
        node->next = node;
        list->first = node;
    } else {
        ObjectListNode* last = list->first->prev;
        node->prev = last;
        node->next = list->first;
        last->next = node;
        list->first->prev = node;
    }
    return FENN_OK;
}

int32_t ObjectList_find(const ObjectList* list, uint16_t id, FennObject* object) {
    if (list == nullptr || list->first == nullptr) return kObjectListNoObject;
    const ObjectListNode* node = list->first;
    do {
        if (node->id == id) {
            if (object != nullptr) *object = node->object;
            return FENN_OK;
        }
        node = node->next;
    } while (node != list->first);
    return kObjectListNoObject;
}

void ObjectList_release(ObjectList* list) {
    if (list == nullptr || list->first == nullptr) return;
    ObjectListNode* node = list->first;
    // Unlinked first, so a release that reaches back into the list sees it empty.
    list->first->prev->next = nullptr;
    list->first = nullptr;
    while (node != nullptr) {
        ObjectListNode* next = node->next;
        FennObject object = node->object;
        tvex_free(node);
        Fenn_release(object);
        node = next;
    }
}
