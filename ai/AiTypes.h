#pragma once
// Registers the NPC behaviour's types (the bot driver's base and the enemy) with the type registry.
void RegisterAiTypes();
