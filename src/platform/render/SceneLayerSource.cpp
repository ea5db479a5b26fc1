#include "platform/render/SceneLayerSource.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace render {
namespace {

struct Installed {
  int token = 0;
  SceneLayerSource::Draw draw;
};

/// Sources in the order they came; the newest is current. Two may live at
/// once (a test's window and recorder) and go in any order, so the one
/// that stays takes over again.
struct Sources {
  std::vector<Installed> list;
  int lastToken = 0;
};

Sources& sources() {
  static Sources s;
  return s;
}

}  // namespace

int SceneLayerSource::install(Draw draw) {
  Sources& s = sources();
  s.list.push_back({++s.lastToken, std::move(draw)});
  return s.lastToken;
}

void SceneLayerSource::uninstall(int token) {
  auto& list = sources().list;
  list.erase(std::remove_if(list.begin(), list.end(), [token](const Installed& i) { return i.token == token; }),
             list.end());
}

std::shared_ptr<const engine::Texture> SceneLayerSource::draw() {
  const auto& list = sources().list;
  if (list.empty() || !list.back().draw) return nullptr;
  // A copy: the source may install or uninstall sources while it draws.
  Draw draw = list.back().draw;
  return draw();
}

}  // namespace render
