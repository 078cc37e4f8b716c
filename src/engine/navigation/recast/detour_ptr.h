#pragma once
// Owning pointers for Recast and Detour objects, each freed by its library's own call.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <memory>

namespace rl::nav {

struct DetourFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

template <class T>
using DtPtr = std::unique_ptr<T, DetourFree>;

/// Tile data made by dtCreateNavMeshData, freed with dtFree unless handed to a dtNavMesh.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  TileData() = default;
  TileData(const TileData&) = delete;
  TileData& operator=(const TileData&) = delete;
  TileData(TileData&& o) noexcept : data(o.data), size(o.size) { o.data = nullptr, o.size = 0; }
  TileData& operator=(TileData&& o) noexcept {
    if (this != &o) {
      dtFree(data);
      data = o.data, size = o.size;
      o.data = nullptr, o.size = 0;
    }
    return *this;
  }
  ~TileData() { dtFree(data); }
  /// Gives up ownership (the navigation mesh frees it from now on).
  unsigned char* Release() {
    unsigned char* d = data;
    data = nullptr, size = 0;
    return d;
  }
};

}  // namespace rl::nav
