#pragma once

class CEntity;

// The string id of what an entity is, as the user reads it ("Circle", "Block
// reference", ...).
unsigned EntityKindName(const CEntity& e);
