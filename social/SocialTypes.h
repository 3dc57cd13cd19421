#pragma once
// Registers the nickname and chat types with the type registry (the language enumeration, the nickname
// tables' data assets, the sticker set, the chat channels). Call once at start-up, after the toolkit's.
void RegisterSocialTypes();
