/*
 * Keeps one fog noise array per store and supplies it on request. Obtain returns the held noise
 * when it fits. Otherwise, for the file frequency exponent only, it reads a file named by the
 * dimensions from the folders in order. Failing that, it computes Perlin noise, and a computed
 * cube at the file exponent is written to the first folder for later runs. The folders are the
 * user cache (XDG_CACHE_HOME or HOME/.cache, then the subfolder), the module's folder and the
 * current folder. ProcessFogNoise holds one such store for the whole process.
 */
#include "preview/fog_noise_store.h"

#include "foundation/archives/archive_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int32_t kFlatSide = 256;
constexpr int32_t kCubeSide = 256;
constexpr int32_t kSmallCubeSide = 64;
// Cache files hold noise of this start frequency only: their names do not say it.
constexpr int32_t kFileFrequencyExponent = 3;
constexpr int32_t kMaxFrequencyExponent = 16;
constexpr float kPersistence = 0.5f;
constexpr uint32_t kSeed = 0;
constexpr const char* kCacheSubfolder = "Velquon/Beamvista";

// An unset or empty variable gives an empty name, so the caller moves on to its fallback.
XAFsName EnvironmentFolder(const char* name, const char* below)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return XAFsName();
    XAFsName folder(value);
    return below != nullptr ? folder.AppendPath(below) : folder;
}

} // namespace

FogNoiseRequest FogNoiseRequestFor(bool cube, bool smallCube, int32_t frequencyExponent)
{
    FogNoiseRequest request;
    // A cube is 256³, or 64³ when small; flat noise is 256×256×1.
    if (cube) {
        const int32_t side = smallCube ? kSmallCubeSide : kCubeSide;
        request.x = request.y = request.z = side;
    } else {
        request.x = request.y = kFlatSide;
        request.z = 1;
    }
    request.frequencyExponent = frequencyExponent;
    return request;
}

XAFsName FogNoiseFileName(int32_t x, int32_t y, int32_t z)
{
    // For example, 64, 64, 64 gives "F64x64x64.dat".
    return XAString::Format("F%dx%dx%d.dat", x, y, z);
}

XAFsName FogNoiseCacheFolder()
{
    XAFsName base = EnvironmentFolder("XDG_CACHE_HOME", nullptr);
    if (base.IsEmpty())
        base = EnvironmentFolder("HOME", ".cache");
    // With neither variable set, the subfolder is used relative to the current folder.
    return base.IsEmpty() ? XAFsName(kCacheSubfolder) : base.AppendPath(kCacheSubfolder);
}

std::vector<XAFsName> FogNoiseFolders()
{
    return {FogNoiseCacheFolder(), XAFsName::FromModuleDirectory(), XAFsName(".").FullPath()};
}

FogNoiseStore& ProcessFogNoise()
{
    // Built on the first call from the default folders; later calls share it.
    static FogNoiseStore store(FogNoiseFolders());
    return store;
}

void FogNoiseStore::Reset(std::vector<XAFsName> folders)
{
    folders_ = std::move(folders);
    noise_.Clear();
    frequencyExponent_ = 0;
    fromFile_ = false;
    cubeUnavailable_ = false;
}

bool FogNoiseStore::Fits(const FogNoiseRequest& request) const
{
    // The depth test is "at least", so a held 256³ cube also fits a flat 256×256×1 request at the
    // same exponent.
    return !noise_.IsEmpty() && noise_.X() == request.x && noise_.Y() == request.y &&
           noise_.Z() >= request.z && frequencyExponent_ == request.frequencyExponent;
}

FogNoiseStore::Outcome FogNoiseStore::Obtain(const FogNoiseRequest& request, const ProgressFactory& progress)
{
    if (Fits(request))
        return Outcome::Cached;
    noise_.Clear();
    // Files are read only for the exponent they are known to hold.
    if (request.frequencyExponent == kFileFrequencyExponent && ReadFromFiles(request)) {
        fromFile_ = true;
        return Outcome::FromFile;
    }
    fromFile_ = false;
    if (!Compute(request, progress)) {
        noise_.Clear();
        // On failure, no noise is held and the cube is marked as unavailable.
        cubeUnavailable_ = true;
        return Outcome::Missing;
    }
    // Flat noise, and noise at other exponents, is never written, because file names cannot tell
    // the exponent apart.
    if (request.z <= 1 || request.frequencyExponent != kFileFrequencyExponent)
        return Outcome::Computed;
    cubeUnavailable_ = false;
    // Whether the write succeeds does not change the outcome.
    WriteCube();
    return Outcome::ComputedCube;
}

// Frees memory only for noise read from a file, which can be read again.
void FogNoiseStore::DropIfFromFile()
{
    if (fromFile_)
        noise_.Clear();
}

bool FogNoiseStore::ReadFromFiles(const FogNoiseRequest& request)
{
    const XAFsName name = FogNoiseFileName(request.x, request.y, request.z);
    // Set before reading so that Fits can accept what the file holds.
    frequencyExponent_ = kFileFrequencyExponent;
    for (const XAFsName& folder : folders_) {
        const XAFsName path = folder.AppendPath(name.CStr());
        LArchiveFile file;
        if (!file.Open(path.CStr(), kArchiveFileRead))
            continue;
        // A file holds the noise its name stands for, or it is not read at all.
        noise_.Read(file, request.x, request.y, request.z);
        file.Close();
        // A file whose contents do not match the request is discarded, and the next folder is
        // tried.
        if (Fits(request))
            return true;
        noise_.Clear();
    }
    return false;
}

bool FogNoiseStore::Compute(const FogNoiseRequest& request, const ProgressFactory& progress)
{
    // The exponent is clamped to 0–16, and the start frequency is its power of two; for example, 3
    // gives 8.
    const int32_t exponent = std::clamp(request.frequencyExponent, 0, kMaxFrequencyExponent);
    const int32_t start = 1 << exponent;
    std::unique_ptr<LPerlinNoiseCallback> box;
    // A progress callback is made only for cubes, and only when a factory was given.
    if (request.z > 1 && progress)
        box = progress();
    LPerlinNoiseFloat noise;
    noise.SetCallback(box.get());
    const bool built = noise.Build(request.x, request.y, request.z, start,
                                   NoiseOctaves(request.x, request.y, request.z, start), kPersistence, kSeed);
    box.reset();
    if (!built || !noise_.Assign(noise))
        return false;
    // The requested exponent is stored, not the clamped one, so Fits compares like with like.
    frequencyExponent_ = request.frequencyExponent;
    return true;
}

// Into a temporary file beside the target, renamed over it once complete, so that a cut write
// never leaves a short cube for the next start to read.
bool FogNoiseStore::WriteCube() const
{
    if (folders_.empty())
        return false;
    const XAFsName target =
        folders_.front().AppendPath(FogNoiseFileName(noise_.X(), noise_.Y(), noise_.Z()).CStr());
    // The process id in the temporary name keeps concurrent processes apart; for example, the
    // target name followed by ".1234.tmp".
    const XAString temporary = XAString::Format("%s.%d.tmp", target.CStr(), static_cast<int32_t>(::getpid()));
    LArchiveFile file;
    if (!file.Open(temporary.CStr(), kArchiveFileCreateDirs))
        return false;
    noise_.Write(file);
    file.Close();
    // The rename happens only after an error-free write. On any failure the temporary file is
    // removed and the target is left as it was.
    const bool written = !file.HasError() && std::rename(temporary.CStr(), target.CStr()) == 0;
    if (!written)
        std::remove(temporary.CStr());
    return written;
}
