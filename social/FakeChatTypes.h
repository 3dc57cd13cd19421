#pragma once
// Registers the fake chat with the type registry. Call once at start-up, after RegisterSocialTypes.
void RegisterFakeChatTypes();
