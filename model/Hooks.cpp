/*
 * Keeps the installed editor and link hooks by pointer, without owning them; installing nullptr
 * returns to the static default object, so neither accessor dereferences null.
 */
#include "model/EditorHooks.h"
#include "model/LinkHooks.h"

namespace {
EditorHooks gClosedEditor;
LinkHooks gLinkOff;
EditorHooks* gEditor = &gClosedEditor;
LinkHooks* gLink = &gLinkOff;
} // namespace

EditorHooks& Editor() {
    return *gEditor;
}
void InstallEditorHooks(EditorHooks* hooks) {
    gEditor = hooks ? hooks : &gClosedEditor;
}

LinkHooks& Link() {
    return *gLink;
}
void InstallLinkHooks(LinkHooks* hooks) {
    gLink = hooks ? hooks : &gLinkOff;
}
