// Canvases, rectangles, images, texts and masks.
#include <algorithm>

#include "engine/ui/layout.h"
#include "engine/ui/sprites.h"
#include "platform/ui.h"

namespace rl::ui {

RL_REGISTER(Canvas);
RL_REGISTER(RectTransform);
RL_REGISTER(Graphic);
RL_REGISTER(Image);
RL_REGISTER(Text);
RL_REGISTER(Mask);

// ---------------------------------------------------------------- Canvas

float Canvas::scaleFactor() const {
  const Rect area = CanvasArea(this);
  const glm::vec2 screen{area.w, area.h};
  // Expand takes the smaller ratio, so that the whole reference resolution fits. With a reference
  // of 800x600 and an area of 1600x900 the ratios are 2 and 1.5, and the scale is 1.5.
  if (expand && referenceResolution.x > 0 && referenceResolution.y > 0)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  return CanvasScale(referenceResolution, matchWidthOrHeight, screen);
}

Rect Canvas::screenArea() const { return CanvasArea(this); }

// The area in canvas units, the ones sizeDelta and anchoredPosition use. An area of 1600x900 at
// scale 1.5 is about 1067x600 units. An empty area can give a scale of zero, and the reference
// resolution is then returned instead of dividing by it.
glm::vec2 Canvas::size() const {
  const Rect area = CanvasArea(this);
  const float scale = scaleFactor();
  return scale > 0.0f ? glm::vec2(area.w, area.h) / scale : referenceResolution;
}

// CollectNodes starts only from registered canvases, so enabling and disabling must stay paired
// with the list. Registering twice is harmless, as the list skips a canvas it already holds.
void Canvas::OnEnable() { detail::RegisterCanvas(this); }
void Canvas::OnDisable() { detail::UnregisterCanvas(this); }

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("expand", &Canvas::expand)
      .Field("keepClearOfBanners", &Canvas::keepClearOfBanners)
      .Field("sortOrder", &Canvas::sortOrder)
      .Property("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); });
}

// ---------------------------------------------------------------- RectTransform

Rect RectTransform::screenRect() const { return ComputeScreenRect(gameObject()); }

glm::vec2 RectTransform::screenCenter() const { return RectCenter(screenRect()); }

// With the anchors on opposite corners and no size delta, LayoutRect yields exactly the parent's
// rectangle. The pivot is left alone because it cancels out when the offset is zero.
RectTransform& RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
  return *this;
}

RectTransform& RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
  // Anchors that coincide span nothing, so sizeDelta becomes the full size. Anchor (1, 1),
  // position (-10, -10) and size (100, 40) in an 800x600 parent at scale 1 put the top left corner
  // at (690, 550).
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Property("screenRect", [](const RectTransform& r) {
        const Rect s = r.screenRect();
        return glm::vec4(s.x, s.y, s.w, s.h);
      });
}

// ---------------------------------------------------------------- Graphic, Image

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::set_fillAmount(float amount) {
  // NaN (a bar divided by a zero total) shows empty rather than poisoning the fill.
  fillAmount_ = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

void Image::SetNativeSize() {
  const glm::ivec2 size = SpriteSizeOf(sprite);
  auto* rt = gameObject()->GetComponent<RectTransform>();
  // Without a rectangle or a known sprite size the layout stays as it was.
  if (!rt || size.x <= 0 || size.y <= 0) return;
  // The anchors must coincide first, or the parent's stretched span would be added to the sprite's
  // size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = glm::vec2(size);
}

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Property("fillAmount", [](const Image& i) { return i.fillAmount(); })
      .Op("set_fillAmount", &Image::set_fillAmount)
      .Op("SetNativeSize", &Image::SetNativeSize);
}

// ---------------------------------------------------------------- Text, Mask

// The toolkit's customary dark grey label colour.
Text::Text() { color = {50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f}; }

void Text::Compose(std::string_view pattern, std::vector<std::string> pieces) {
  auto built = std::make_shared<Composition>();
  built->pattern = std::string(pattern);
  // When FillPattern gives no result, the raw pattern is shown. The pieces are moved away only
  // after this call has read them.
  built->result = FillPattern(pattern, pieces).value_or(built->pattern);
  built->pieces = std::move(pieces);
  text = built->result;
  composition_ = std::move(built);
}

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Property("displayedText", [](const Text& x) { return x.displayedText(); });
}

}  // namespace rl::ui
