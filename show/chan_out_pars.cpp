/*
 * Sets defaults for, compares, writes and reads the channel output records, their pairs and the 4
 * x 16 table. A record's Write puts its enabled flag and a details flag, and only with details a
 * version block and the settings; Read mirrors that order and starts from defaults, so anything
 * not read stays at its default. A pair writes a count of records, a version block and a flag
 * telling whether the rectangle follows, with the rectangle only in the short form. The table
 * addresses a pair by channel x 16 + sub-channel.
 */
#include "show/chan_out_pars.h"

#include "foundation/archives/archive_base.h"

#include <algorithm>

namespace {
constexpr int32_t kVersion = 0;
constexpr int32_t kFullFormRecords = 2;
constexpr float kDefaultIntensity = 0.7f;
constexpr float kDefaultScannerPosition = 0.02f;
constexpr int32_t kDefaultBeamDetectRepeat = 5;
constexpr int32_t kDefaultBeamTabKind = 1;

const LChanOutPars& SharedDefaults()
{
    // Built once on first use; its enabled flag is true, which SameSettings ignores.
    static const LChanOutPars defaults(true);
    return defaults;
}

bool InTable(int32_t channel, int32_t subChannel)
{
    return channel >= 0 && channel < LChanOutParsTable::kChannels && subChannel >= 0 &&
           subChannel < LChanOutParsTable::kSubChannels;
}
} // namespace

void LChanOutPars::SetDefaults(bool enabledFlag)
{
    enabled = enabledFlag;
    graphicsOn = true;
    graphicsIntensity = kDefaultIntensity;
    sizeX = sizeY = 1.0f;
    positionX = positionY = 0.0f;
    fogOn = false;
    fogIntensity = fogMinIntensity = kDefaultIntensity;
    scannerPositionX = scannerPositionY = kDefaultScannerPosition;
    beamDetectOn = true;
    beamDetectIntensity = kDefaultIntensity;
    beamDetectRepeat = kDefaultBeamDetectRepeat;
    beamTabOn = true;
    beamTabIntensity = kDefaultIntensity;
    beamTabKind = kDefaultBeamTabKind;
}

bool LChanOutPars::SameSettings(const LChanOutPars& o) const
{
    return graphicsOn == o.graphicsOn && graphicsIntensity == o.graphicsIntensity && sizeX == o.sizeX &&
           sizeY == o.sizeY && positionX == o.positionX && positionY == o.positionY && fogOn == o.fogOn &&
           fogIntensity == o.fogIntensity && fogMinIntensity == o.fogMinIntensity &&
           scannerPositionX == o.scannerPositionX && scannerPositionY == o.scannerPositionY &&
           beamDetectOn == o.beamDetectOn && beamDetectIntensity == o.beamDetectIntensity &&
           beamDetectRepeat == o.beamDetectRepeat && beamTabOn == o.beamTabOn &&
           beamTabIntensity == o.beamTabIntensity && beamTabKind == o.beamTabKind;
}

void LChanOutPars::Write(LArchiveBase& archive, bool shortForm) const
{
    archive.WriteBool(enabled);
    // No details for a disabled record in the short form, nor for settings equal to the defaults
    // in either form: an enabled record at defaults writes only its two flags, 1 then 0.
    const bool details = !(shortForm && !enabled) && !SameSettings(SharedDefaults());
    archive.WriteBool(details);
    if (!details)
        return;
    archive.WriteVersion(kVersion, kVersion);
    archive.WriteBool(graphicsOn);
    for (float v : {graphicsIntensity, sizeX, sizeY, positionX, positionY})
        archive.WriteFloat(v);
    archive.WriteBool(fogOn);
    for (float v : {fogIntensity, fogMinIntensity, scannerPositionX, scannerPositionY})
        archive.WriteFloat(v);
    archive.WriteBool(beamDetectOn);
    archive.WriteFloat(beamDetectIntensity);
    // The repeat goes as a 32-bit integer but the kind as a count; Read must use the same calls in
    // the same order.
    archive.WriteI32(beamDetectRepeat);
    archive.WriteBool(beamTabOn);
    archive.WriteFloat(beamTabIntensity);
    archive.WriteCount(beamTabKind);
}

void LChanOutPars::Read(LArchiveBase& archive)
{
    // Defaults come first, so a record without details, or with a version the check refuses, reads
    // as defaults with only its enabled flag taken from the archive.
    SetDefaults(false);
    enabled = archive.ReadBool();
    if (!archive.ReadBool() || !archive.CheckVersion(kVersion, kVersion))
        return;
    graphicsOn = archive.ReadBool();
    for (float* v : {&graphicsIntensity, &sizeX, &sizeY, &positionX, &positionY})
        *v = archive.ReadFloat();
    fogOn = archive.ReadBool();
    for (float* v : {&fogIntensity, &fogMinIntensity, &scannerPositionX, &scannerPositionY})
        *v = archive.ReadFloat();
    beamDetectOn = archive.ReadBool();
    beamDetectIntensity = archive.ReadFloat();
    beamDetectRepeat = archive.ReadI32();
    beamTabOn = archive.ReadBool();
    beamTabIntensity = archive.ReadFloat();
    beamTabKind = archive.ReadCount();
}

void LChanOutParsPair::SetDefaults(bool enabled)
{
    records[0].SetDefaults(enabled);
    records[1].SetDefaults(false);
    xMin = yMin = -1.0f;
    xMax = yMax = 1.0f;
}

void LChanOutParsPair::Write(LArchiveBase& archive, bool shortForm) const
{
    int32_t n = kFullFormRecords;
    // Short form: 2 when record 1 is enabled (record 0 is then written even if disabled), else 1
    // when only record 0 is, else 0; the full form always writes both.
    if (shortForm)
        n = records[1].enabled ? 2 : (records[0].enabled ? 1 : 0);
    archive.WriteCount(n);
    archive.WriteVersion(kVersion, kVersion);
    // The flag tells Read whether the rectangle follows.
    archive.WriteBool(shortForm);
    if (shortForm) {
        for (float v : {xMin, xMax, yMin, yMax})
            archive.WriteFloat(v);
    }
    for (int32_t i = 0; i < n; ++i)
        records[i].Write(archive, shortForm);
}

void LChanOutParsPair::Read(LArchiveBase& archive)
{
    // Defaults first, so records the count leaves out and a rectangle not written keep theirs.
    SetDefaults(false);
    const int32_t n = archive.ReadCount();
    // A negative count or a refused version leaves the pair at its defaults.
    if (n < 0 || !archive.CheckVersion(kVersion, kVersion))
        return;
    if (archive.ReadBool()) {
        for (float* v : {&xMin, &xMax, &yMin, &yMax})
            *v = archive.ReadFloat();
    }
    for (int32_t i = 0; i < std::min(n, kFullFormRecords); ++i)
        records[i].Read(archive);
    // Records of a newer writer are read and dropped, as long as the archive holds them.
    LChanOutPars dropped;
    for (int32_t i = kFullFormRecords; i < n && !archive.HasError(); ++i)
        dropped.Read(archive);
}

void LChanOutParsTable::SetDefaults()
{
    for (LChanOutParsPair& pair : entries)
        pair.SetDefaults(true);
}

bool LChanOutParsTable::SetEntry(int32_t channel, int32_t subChannel, const LChanOutParsPair& pair)
{
    if (!InTable(channel, subChannel))
        return false;
    // Channel 3, sub-channel 15 is index 3 x 16 + 15 = 63, the last entry.
    entries[channel * kSubChannels + subChannel] = pair;
    return true;
}

const LChanOutParsPair& LChanOutParsTable::Entry(int32_t channel, int32_t subChannel) const
{
    return InTable(channel, subChannel) ? entries[channel * kSubChannels + subChannel] : entries[0];
}

bool LChanOutParsTable::SameAs(const LChanOutParsTable& other) const
{
    for (int32_t i = 0; i < kChannels * kSubChannels; ++i) {
        const LChanOutParsPair& a = entries[i];
        const LChanOutParsPair& b = other.entries[i];
        // Both records of each pair are compared, the enabled flag separately since SameSettings
        // leaves it out.
        for (int32_t r = 0; r < 2; ++r) {
            if (a.records[r].enabled != b.records[r].enabled || !a.records[r].SameSettings(b.records[r]))
                return false;
        }
        if (a.xMin != b.xMin || a.xMax != b.xMax || a.yMin != b.yMin || a.yMax != b.yMax)
            return false;
    }
    return true;
}
