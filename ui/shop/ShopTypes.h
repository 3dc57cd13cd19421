#pragma once
// Registers the skin shop's components (window, pages, list, preview, buttons) with the type registry.
void RegisterShopTypes();
