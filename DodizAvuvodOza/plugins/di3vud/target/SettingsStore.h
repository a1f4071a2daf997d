// Keeps the factory's encoder settings in the current user's registry, as ten
// REG_DWORD values under "Software\<first>\<second>\<component name>\", where
// the host context's IHostRegistryPath names the first two keys.
#pragma once

#include <wexa/component.h>
#include <wexa/mp3encset.h>

enum class ESettingsDirection
{
    load,
    save,
};

// Loads the values into the record or saves the record. Without a host
// context or its IHostRegistryPath nothing happens; a value that cannot be
// read leaves its field as it was; one value's failure does not stop the
// others. Nothing is reported.
void LoadOrSaveSettings(ESettingsDirection eDirection, IAudioComponent& component, IGetMp3EncSet& prototype);
