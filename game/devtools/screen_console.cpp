/*
 * Collects log lines into a bounded list and shows them in an ImGui window. A callback registered
 * in OnEnable receives each line: those from the enabling thread go straight to `logs`, others
 * wait in `pending_` under a lock until Update moves them over. This class therefore changes
 * `logs` on one thread only, and drawing needs no lock. Update also opens or closes the window,
 * while DrawWindow carries its rectangle and scroll offsets from frame to frame.
 */
#include "game/devtools/screen_console.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/imgui_pass.h"
#include "engine/root/engine.h"

namespace game {

engine::Color ScreenConsole::ColorOf(LogType t) {
  switch (t) {
    case LogType::Error:
    case LogType::Exception:
      return {1, 0, 0, 1};
    case LogType::Warning:
      return {1, 0.92f, 0.016f, 1};
    case LogType::Assert:
    case LogType::Log:
      break;
  }
  return {1, 1, 1, 1};
}

// Levels other than Error and Warning all become Log, so Assert and Exception never come from
// here.
LogType ScreenConsole::TypeOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error:
      return LogType::Error;
    case engine::LogLevel::Warning:
      return LogType::Warning;
    default:
      return LogType::Log;
  }
}

void ScreenConsole::Awake() {
  if (!toggleKeyName.empty()) {
    const engine::KeyCode k = engine::KeyFromName(toggleKeyName);
    // An unknown name leaves the key the member already had and logs a warning.
    if (k != engine::KeyCode::None) toggleKey = k;
    else engine::LogWarning("console: unknown toggle key \"" + toggleKeyName + "\"");
  }
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // A margin of 20 on an 800 by 600 screen gives a window of 760 by 560 at (20, 20).
  windowRect = {float(margin), float(margin), w - 2 * margin, h - 2 * margin};
}

void ScreenConsole::OnEnable() {
  // Stored before the callback is added, because Capture compares against it as soon as a line
  // arrives.
  mainThread_ = std::this_thread::get_id();
  callback_ = engine::AddLogCallback([this](engine::LogLevel level, std::string_view msg) { Capture(level, msg); });
}

void ScreenConsole::Capture(engine::LogLevel level, std::string_view msg) {
  if (std::this_thread::get_id() == mainThread_) {
    HandleLog(msg, {}, TypeOf(level));
    return;
  }
  std::lock_guard<std::mutex> lock(pendingLock_);
  // The text is copied because the view may not outlive the callback.
  pending_.push_back({std::string(msg), {}, TypeOf(level)});
}

void ScreenConsole::OnDisable() {
  // The callback captures `this`, so it must be gone before the console is. Zeroing the handle
  // makes a second call harmless.
  if (callback_) engine::RemoveLogCallback(callback_);
  callback_ = 0;
}

void ScreenConsole::HandleLog(std::string_view message, std::string_view stackTrace, LogType type) {
  // No restriction becomes SIZE_MAX, which the size test never reaches; a negative maxLogs counts
  // as 0 and keeps nothing.
  const size_t keep = restrictLogCount ? static_cast<size_t>(std::max(maxLogs, 0)) : SIZE_MAX;
  if (keep == 0) {
    logs.clear();
    return;
  }
  if (logs.size() < keep) {
    logs.push_back({std::string(message), std::string(stackTrace), type});
    return;
  }
  // Full: the oldest entry takes the new line in its own strings, so a line a frame
  // (the shooter's state) costs no allocation once the list is full.
  logs.erase(logs.begin(), logs.begin() + static_cast<long>(logs.size() - keep));
  // With room for three, A B C becomes B C A, and A's slot is then overwritten by the new line.
  // The erase above only removes entries when maxLogs was lowered in the meantime.
  std::rotate(logs.begin(), logs.begin() + 1, logs.end());
  Log& l = logs.back();
  l.message.assign(message);
  l.stackTrace.assign(stackTrace);
  l.type = type;
}

void ScreenConsole::Update() {
  {
    std::lock_guard<std::mutex> lock(pendingLock_);
    for (Log& l : pending_) HandleLog(l.message, l.stackTrace, l.type);
    pending_.clear();
  }
  engine::Input* in = engine::Input::Get();
  if (!in) return;
  if (in->GetKeyDown(toggleKey)) visible = !visible;
  const engine::Vec3 a = in->acceleration();
  // The squared length is compared, so a threshold of 9 needs a reading longer than 3. A shake
  // only opens the window; closing takes the key.
  if (shakeToOpen && glm::dot(a, a) > shakeAcceleration) visible = true;
}

const std::vector<std::uint32_t>& ScreenConsole::ShownEntries() {
  shown_.clear();
  for (size_t i = 0; i < logs.size(); ++i) {
    // Only neighbours are compared: A A B A gives the indexes 0, 2 and 3. The result is a reused
    // member, valid until the next call or a change to `logs`.
    if (collapse && i > 0 && logs[i].message == logs[i - 1].message) continue;
    shown_.push_back(static_cast<std::uint32_t>(i));
  }
  return shown_;
}

void ScreenConsole::OnGUI() {
  if (visible) DrawWindow();
}

void ScreenConsole::DrawWindow() {
  // The stored rectangle is applied only when the window appears; set every frame, it would fight
  // the user's dragging.
  ImGui::SetNextWindowPos(ImVec2(windowRect.x, windowRect.y), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(windowRect.width, windowRect.height), ImGuiCond_Appearing);
  // "###" keeps the window's identity at 123456 whatever the title shows.
  if (ImGui::Begin("Console###123456", nullptr, ImGuiWindowFlags_NoCollapse)) {
    const float toolbar = ImGui::GetFrameHeightWithSpacing() * 1.5f;
    // The negative height leaves that much room below the list for the buttons.
    ImGui::BeginChild("entries", ImVec2(0, -toolbar), false, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::SetScrollX(scrollPosition.x);
    if (ImGui::IsWindowAppearing()) ImGui::SetScrollY(scrollPosition.y);
    ImGui::SetWindowFontScale(40.0f / std::max(ImGui::GetFontSize(), 1.0f));
    const auto& shown = ShownEntries();
    ImGuiListClipper clipper;
    // The clipper limits the loop to the rows in view, so a long log stays cheap to draw.
    clipper.Begin(static_cast<int>(shown.size()));
    while (clipper.Step())
      for (int k = clipper.DisplayStart; k < clipper.DisplayEnd; ++k) {
        const Log& e = logs[shown[static_cast<size_t>(k)]];
        const engine::Color c = ColorOf(e.type);
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
        ImGui::TextUnformatted(e.message.data(), e.message.data() + e.message.size());
        ImGui::PopStyleColor();
      }
    scrollPosition = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    ImGui::EndChild();
    // Must stay after the loop, since `shown` holds indexes into `logs` that clearing makes stale.
    if (ImGui::Button("Clear")) logs.clear();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Clear the contents of the console.");
    ImGui::SameLine();
    ImGui::Checkbox("Collapse", &collapse);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Hide repeated messages.");
  }
  // Moved by its title bar (the top 20 pixels); the rectangle follows.
  const ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
  windowRect = {p.x, p.y, s.x, s.y};
  // ImGui requires End even when Begin returned false, so it stands outside the if, after the last
  // calls that read the current window.
  ImGui::End();
}

}  // namespace game
