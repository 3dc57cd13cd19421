#pragma once
// Registers the monetization subsystem's types: the keys asset, the monetization manager, the
// share-and-rate panel and the connectivity popup.
void RegisterMonetizationTypes();
