/*
 * Turns a controller as read into one that can be played, and does the arithmetic of blend trees.
 * Rebuild drops or repairs entries that cannot be played, reports them to the ReadContext and goes
 * on, then stores hashes and indexes so that playback need not compare names. Its order matters:
 * parameters are settled first because the Resolver hands out indexes into that list, and a
 * layer's states are settled before the transitions that point into them. ComputeBlendWeights
 * later turns a parameter point into one weight per child, relying on the sorting and the polar
 * coordinates that Resolver::Tree left on the tree.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

using PType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

const char* TypeWord(PType t) {
  switch (t) {
    case PType::Float: return "a float";
    case PType::Int: return "an int";
    case PType::Bool: return "a bool";
    case PType::Trigger: return "a trigger";
  }
  return "?";
}

// A float has no equality test and a trigger cannot be tested for being unset, so Equals, NotEqual
// and IfNot are refused there.
bool ModeFits(Mode m, PType t) {
  switch (m) {
    case Mode::If: return t == PType::Bool || t == PType::Trigger;
    case Mode::IfNot: return t == PType::Bool;
    case Mode::Greater:
    case Mode::Less: return t == PType::Float || t == PType::Int;
    case Mode::Equals:
    case Mode::NotEqual: return t == PType::Int;
  }
  return false;
}

const char* ModeName(Mode m) {
  switch (m) {
    case Mode::If: return "If";
    case Mode::IfNot: return "IfNot";
    case Mode::Greater: return "Greater";
    case Mode::Less: return "Less";
    case Mode::Equals: return "Equals";
    case Mode::NotEqual: return "NotEqual";
  }
  return "?";
}

// Lengths, threshold gaps and weight sums below this count as zero, which keeps them out of
// divisions and out of atan2.
constexpr float kNear = 1e-5f;

float ChildLength(const ChildMotion& c) { return glm::length(c.m_Position); }
// A child at the centre has no direction and gets angle 0 as a placeholder; WeightsGradientBands
// tests the length before it relies on the angle.
float ChildAngle(const ChildMotion& c, float length) {
  return length > kNear ? std::atan2(c.m_Position.y, c.m_Position.x) : 0.0f;
}

// Holds references only, so the controller and the context must outlive it. The indexes it gives
// out stay right only while m_Parameters keeps its order.
class Resolver {
 public:
  Resolver(AnimatorController& c, ReadContext& ctx) : m_C(c), m_Ctx(ctx) {}

  // Gives the index of a parameter, or -1 after reporting at ptr. With numeric set, bools and
  // triggers are refused too; Transition passes false because ModeFits makes the finer check
  // against the condition's mode.
  int Parameter(const std::string& name, const std::string& ptr, bool numeric) {
    int index = m_C.FindParameter(AnimatorHash(name));
    if (index < 0) {
      m_Ctx.Error(ptr, "no parameter '" + name + "' in the controller");
      return -1;
    }
    PType t = m_C.m_Parameters[index].m_Type;
    if (numeric && t != PType::Float && t != PType::Int) {
      m_Ctx.Error(ptr, "'" + name + "' is " + TypeWord(t) + " parameter; a float or an int is needed here");
      return -1;
    }
    return index;
  }

  // False when the transition must be left out.
  bool Transition(AnimatorStateTransition& tr, const AnimatorControllerLayer& layer, bool anyState,
                  const std::string& ptr) {
    // Searches the layer's list as it stands, so the caller must have stored the kept states
    // first. A destination that was itself left out is then reported here like an unknown one.
    auto found = std::find_if(layer.m_States.begin(), layer.m_States.end(),
                              [&](const AnimatorState& s) { return s.m_Name == tr.m_Destination; });
    if (found == layer.m_States.end()) {
      m_Ctx.Error(ReadContext::Child(ptr, "m_Destination"),
                  "no state '" + tr.m_Destination + "' in layer '" + layer.m_Name + "'; transition left out");
      return false;
    }
    tr.destinationIndex = static_cast<int>(found - layer.m_States.begin());
    for (size_t i = 0; i < tr.m_Conditions.size(); ++i) {
      AnimatorCondition& c = tr.m_Conditions[i];
      const std::string cptr = ReadContext::Child(ReadContext::Child(ptr, "m_Conditions"), i);
      c.parameterIndex = Parameter(c.m_Parameter, ReadContext::Child(cptr, "m_Parameter"), false);
      // The whole transition goes, not just the bad condition: dropping a sole condition would
      // leave a transition that waits for nothing.
      if (c.parameterIndex < 0) {
        m_Ctx.Error(cptr, "transition left out");
        return false;
      }
      PType t = m_C.m_Parameters[c.parameterIndex].m_Type;
      if (!ModeFits(c.m_Mode, t)) {
        m_Ctx.Error(ReadContext::Child(cptr, "m_Mode"), std::string(ModeName(c.m_Mode)) + " does not apply to " +
                                                             TypeWord(t) + " parameter ('" + c.m_Parameter +
                                                             "'); transition left out");
        return false;
      }
    }
    // Must come before the next check. An any-state transition with an exit time and no conditions
    // loses the exit time here and is then left out there.
    if (anyState && tr.m_HasExitTime) {
      m_Ctx.Error(ReadContext::Child(ptr, "m_HasExitTime"), "an any-state transition has no exit time; ignored");
      tr.m_HasExitTime = false;
    }
    if (!tr.m_HasExitTime && tr.m_Conditions.empty()) {
      m_Ctx.Error(ptr, "a transition without conditions needs an exit time (it would be taken every frame); left out");
      return false;
    }
    if (tr.m_Duration < 0) {
      m_Ctx.Error(ReadContext::Child(ptr, "m_Duration"), "a duration cannot be negative; 0 used");
      tr.m_Duration = 0;
    }
    if (tr.m_ExitTime < 0) {
      m_Ctx.Error(ReadContext::Child(ptr, "m_ExitTime"), "an exit time cannot be negative; 0 used");
      tr.m_ExitTime = 0;
    }
    // The offset is clamped, not wrapped: 1.25 becomes 1, not 0.25.
    if (tr.m_Offset < 0 || tr.m_Offset > 1) {
      m_Ctx.Error(ReadContext::Child(ptr, "m_Offset"), "an offset is a normalised time from 0 to 1; clamped");
      tr.m_Offset = Mathf::Clamp01(tr.m_Offset);
    }
    return true;
  }

  // Prepares a tree for ComputeBlendWeights: finds its parameters, filters the children and stores
  // derived data. The early return keeps states without a tree from being reported for a missing
  // blend parameter.
  void Tree(BlendTree& tree, const std::string& ptr) {
    if (tree.m_Children.empty()) return;
    const bool twoD = tree.m_BlendType != BlendTreeType::Simple1D;
    tree.parameterIndex = Parameter(tree.m_BlendParameter, ReadContext::Child(ptr, "m_BlendParameter"), true);
    if (twoD)
      tree.parameterIndexY = Parameter(tree.m_BlendParameterY, ReadContext::Child(ptr, "m_BlendParameterY"), true);
    // Keepers are copied aside and the list is replaced after the loop, so i still counts the
    // children as written and the error pointers match the source.
    std::vector<ChildMotion> kept;
    for (size_t i = 0; i < tree.m_Children.size(); ++i) {
      ChildMotion& c = tree.m_Children[i];
      const std::string cptr = ReadContext::Child(ReadContext::Child(ptr, "m_Children"), i);
      if (!c.m_Clip) {
        m_Ctx.Error(ReadContext::Child(cptr, "m_Clip"), "a blend tree child needs a clip; left out");
        continue;
      }
      // Written as a negation so that NaN is caught along with zero and negative scales.
      if (!(c.m_TimeScale > 0)) {
        m_Ctx.Error(ReadContext::Child(cptr, "m_TimeScale"), "a time scale must be above 0; 1 used");
        c.m_TimeScale = 1;
      }
      bool clash = false;
      // Compared with the children kept so far, so the earlier of two clashing ones stays. In a
      // simple directional tree two children in one direction would span a sector of zero width,
      // and its determinant would be zero. The limit of 0.99999 is an angle of about a quarter of
      // a degree; a centre child has no direction and is exempt, which also keeps normalize away
      // from a zero vector.
      for (const ChildMotion& k : kept) {
        if (twoD ? glm::length(k.m_Position - c.m_Position) < 1e-5f : false) clash = true;
        if (tree.m_BlendType == BlendTreeType::SimpleDirectional2D && glm::length(c.m_Position) > 1e-5f &&
            glm::length(k.m_Position) > 1e-5f &&
            glm::dot(glm::normalize(c.m_Position), glm::normalize(k.m_Position)) > 0.99999f)
          clash = true;
      }
      if (clash) {
        m_Ctx.Error(ReadContext::Child(cptr, "m_Position"),
                    tree.m_BlendType == BlendTreeType::SimpleDirectional2D
                        ? "another child has this direction (use a freeform type for several per direction); left out"
                        : "another child has this position; left out");
        continue;
      }
      kept.push_back(c);
    }
    tree.m_Children = std::move(kept);
    // Weights1D walks the thresholds in ascending order. The sort is stable, so children with
    // equal thresholds stay in the order written.
    if (tree.m_BlendType == BlendTreeType::Simple1D)
      std::stable_sort(tree.m_Children.begin(), tree.m_Children.end(),
                       [](const ChildMotion& a, const ChildMotion& b) { return a.m_Threshold < b.m_Threshold; });
    // A tree whose parameter is missing still plays: its weights then come from 0.
    tree.childLengths.clear();
    tree.childAngles.clear();
    // Filled only once the children are final, so entry i belongs to child i. WeightsGradientBands
    // uses these arrays only when their sizes equal the child count.
    if (twoD) {
      for (const ChildMotion& c : tree.m_Children) {
        tree.childLengths.push_back(ChildLength(c));
        tree.childAngles.push_back(ChildAngle(c, tree.childLengths.back()));
      }
    }
  }

 private:
  AnimatorController& m_C;
  ReadContext& m_Ctx;
};

// Signed angle from a to b in radians (counter-clockwise positive).
float SignedAngle2(const Vector2& a, const Vector2& b) {
  // Cross product over dot product, so neither vector needs unit length: from (1, 0) to (0, 1) the
  // cross is 1 and the dot 0, which gives pi/2.
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

void Weights1D(const BlendTree& tree, float x, std::vector<float>& w) {
  const auto& ch = tree.m_Children;
  const size_t n = ch.size();
  if (x <= ch.front().m_Threshold) {
    w[0] = 1;
    return;
  }
  if (x >= ch.back().m_Threshold) {
    w[n - 1] = 1;
    return;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    float a = ch[i].m_Threshold, b = ch[i + 1].m_Threshold;
    if (x >= a && x <= b) {
      // When two thresholds are closer than kNear the lower child takes all the weight, so there
      // is no division by a vanishing gap.
      float s = b - a > kNear ? (x - a) / (b - a) : 0.0f;
      w[i] = 1 - s;
      w[i + 1] = s;
      return;
    }
  }
}

// Splits p between the two directions around it and leaves the rest to a centre child. With
// children at the centre, (1, 0) and (0, 1), the point (0.25, 0.5) gives them 0.25, 0.25 and 0.5.
void WeightsSimpleDirectional(const BlendTree& tree, const Vector2& p, std::vector<float>& w) {
  const auto& ch = tree.m_Children;
  int centre = -1;
  std::vector<int> outer;
  for (size_t i = 0; i < ch.size(); ++i) {
    if (glm::length(ch[i].m_Position) < kNear) centre = static_cast<int>(i);
    else outer.push_back(static_cast<int>(i));
  }
  // At the centre p has no direction to choose a sector by. Without a centre child the outer ones
  // share the weight evenly.
  if (glm::length(p) < kNear || outer.empty()) {
    if (centre >= 0) {
      w[centre] = 1;
    } else {
      for (int i : outer) w[i] = 1.0f / static_cast<float>(outer.size());
    }
    return;
  }
  auto angle = [&](int i) { return std::atan2(ch[i].m_Position.y, ch[i].m_Position.x); };
  std::sort(outer.begin(), outer.end(), [&](int a, int b) { return angle(a) < angle(b); });
  // The two neighbours whose sector holds p, counter-clockwise from a to b.
  const float ap = std::atan2(p.y, p.x);
  // Starts with the sector that crosses the jump from pi to -pi, which no pair in the sorted list
  // covers. With children at -120, 0 and 120 degrees and p at 180, the loop finds nothing and the
  // pair stays 120 and -120.
  int a = outer.back(), b = outer.front();
  for (size_t k = 0; k + 1 < outer.size(); ++k)
    if (ap >= angle(outer[k]) && ap <= angle(outer[k + 1])) a = outer[k], b = outer[k + 1];
  const Vector2 pa = ch[a].m_Position, pb = ch[b].m_Position;
  float sector = SignedAngle2(pa, pb);
  // A negative angle means the counter-clockwise way from a to b is more than half a turn: from 90
  // to 0 degrees is -90, so the sector is 270 degrees.
  if (sector < 0) sector += 2 * Mathf::PI;
  float wa = 0, wb = 0;
  // A lone outer child gives a == b. From half a turn upwards, two directions cannot make up every
  // point between them from non-negative weights, and at exactly half a turn the determinant below
  // is zero.
  if (a == b || sector >= Mathf::PI - 1e-4f) {
    // No sector to share: the nearer direction alone, scaled by its length.
    int near = std::fabs(SignedAngle2(pa, p)) <= std::fabs(SignedAngle2(pb, p)) ? a : b;
    const Vector2 pn = ch[near].m_Position;
    // Projects p on the child's direction in units of the child's length: p = (0, 1) against (0,
    // 2) gives 0.5. A point behind the child gives 0.
    float along = std::max(0.0f, glm::dot(p, pn) / glm::dot(pn, pn));
    (near == a ? wa : wb) = along;
  } else {
    // Solves p = wa * pa + wb * pb by Cramer's rule. The sector is below half a turn here, so det
    // is positive; the max calls remove small negatives from rounding.
    const float det = pa.x * pb.y - pa.y * pb.x;
    wa = std::max(0.0f, (p.x * pb.y - p.y * pb.x) / det);
    wb = std::max(0.0f, (pa.x * p.y - pa.y * p.x) / det);
  }
  float sum = wa + wb;
  // A sum above 1 means p lies beyond the line between the two children, so the weights are scaled
  // back: 0.75 and 0.75 become 0.5 each. Without a centre child nothing can take the remainder, so
  // they are scaled up as well. If both are zero, a takes everything and the division stays
  // defined.
  if (sum > 1 || centre < 0) {
    if (sum < kNear) wa = 1, sum = 1;
    wa /= sum;
    wb /= sum;
    sum = 1;
  }
  // Added rather than assigned because a and b can be the same child; assigning wb = 0 second
  // would wipe out wa.
  w[a] += wa;
  w[b] += wb;
  if (centre >= 0) w[centre] = 1 - sum;
}

// Gradient band interpolation: each child's influence falls from 1 at its own point to 0 at every other
// child, along the line to it; in polar form the angle counts as a coordinate, so children at one
// direction but different speeds (walk, run) blend by speed and neighbouring directions by angle.
void WeightsGradientBands(const BlendTree& tree, const Vector2& p, bool polar, std::vector<float>& w) {
  constexpr float kAngleWeight = 2.0f;  // how far apart neighbouring directions are, against speeds
  // A tree without prepared arrays gets them on the stack up to this many children; only larger
  // ones allocate.
  constexpr size_t kInline = 16;
  const auto& ch = tree.m_Children;
  const size_t n = ch.size();
  const float lp = glm::length(p);
  const float ap = lp > kNear ? std::atan2(p.y, p.x) : 0.0f;
  // Directions and lengths once per child (kept on a prepared tree): angles between two points are
  // differences of these.
  const float* angle = tree.childAngles.data();
  const float* length = tree.childLengths.data();
  float ownAngles[kInline], ownLengths[kInline];
  std::vector<float> moreAngles, moreLengths;
  if (tree.childAngles.size() != n || tree.childLengths.size() != n) {
    float* a = ownAngles;
    float* l = ownLengths;
    if (n > kInline) {
      moreAngles.resize(n), moreLengths.resize(n);
      a = moreAngles.data(), l = moreLengths.data();
    }
    for (size_t i = 0; i < n; ++i) {
      l[i] = ChildLength(ch[i]);
      a[i] = ChildAngle(ch[i], l[i]);
    }
    angle = a, length = l;
  }
  // Both angles lie within -pi to pi, so one correction is enough: from 170 to -170 degrees is
  // -340, which wraps to 20.
  auto between = [](float from, float to) {  // signed, wrapped to (-pi, pi]; both come from atan2
    float d = to - from;
    if (d > Mathf::PI) d -= 2 * Mathf::PI;
    else if (d <= -Mathf::PI) d += 2 * Mathf::PI;
    return d;
  };
  float total = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 pi = ch[i].m_Position;
    const float li = length[i];
    const float towardP = lp > kNear ? between(angle[i], ap) : 0.0f;  // the same for every j
    // Child i keeps the smallest influence that any other child leaves it. Starting at 1 caps the
    // result where p lies on the far side of i from another child.
    float h = 1;
    for (size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      Vector2 vij, vip;
      if (polar) {
        const float lj = length[j];
        const float mean = (li + lj) * 0.5f;
        if (mean < kNear) continue;
        float aij, aip;
        if (li > kNear && lj > kNear) {
          aij = between(angle[i], angle[j]);
          aip = towardP;
        } else if (li <= kNear) {  // i at the centre: measure the angle from p
          // A centre child has no angle of its own, so it borrows p's. With j straight ahead at
          // length 2 and p at length 1, the vectors are (2, 0) and (1, 0), which leaves i an
          // influence of 0.5.
          aij = lp > kNear ? between(ap, angle[j]) : 0.0f;
          aip = 0;
        } else {  // j at the centre
          // Here the centre child is j, and it borrows p's angle in the same way, so both vectors
          // get the same angle part.
          aij = towardP;
          aip = aij;
        }
        // Lengths are taken relative to the pair's mean, which makes them comparable with angles
        // whatever the speeds. For children at lengths 2 and 4 in p's direction and p at 3, the
        // vectors are (2/3, 0) and (1/3, 0), so each child gets 0.5.
        vij = Vector2((lj - li) / mean, kAngleWeight * aij);
        vip = Vector2((lp - li) / mean, kAngleWeight * aip);
      } else {
        vij = ch[j].m_Position - pi;
        vip = p - pi;
      }
      const float d = glm::dot(vij, vij);
      // Coinciding points have no line to project on. d is a squared length, so it is compared
      // with the squared limit.
      if (d < kNear * kNear) continue;
      // One minus the share of the way from i to j that p has covered. In cartesian form, with i
      // at (0, 0), j at (4, 0) and p at (1, 0), this is 1 - 4 / 16 = 0.75; seen from j it is 0.25.
      h = std::min(h, 1.0f - glm::dot(vip, vij) / d);
    }
    w[i] = std::max(0.0f, h);
    total += w[i];
  }
  // The raw influences need not add up to 1 when there are more than two children, so they are
  // normalised.
  if (total > kNear) {
    for (float& x : w) x /= total;
    return;
  }
  // Degenerate layouts: the nearest child.
  size_t best = 0;
  for (size_t i = 1; i < n; ++i)
    if (glm::length(ch[i].m_Position - p) < glm::length(ch[best].m_Position - p)) best = i;
  std::fill(w.begin(), w.end(), 0.0f);
  w[best] = 1;
}

}  // namespace

// 32-bit FNV-1a over the bytes of the name, so upper and lower case differ. Going through unsigned
// char gives the same hash whether or not the platform's char is signed, and the unsigned product
// wraps by definition. The result may be negative as an int.
int AnimatorHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Sizes weights to the child count and zeroes them, which the helpers depend on since some write
// only the entries that get weight. Reusing one vector between calls saves allocations. Empty
// trees must stop here because Weights1D reads the first and last child; y is ignored for a 1D
// tree.
void ComputeBlendWeights(const BlendTree& tree, float x, float y, std::vector<float>& weights) {
  weights.assign(tree.m_Children.size(), 0.0f);
  if (tree.m_Children.empty()) return;
  if (tree.m_Children.size() == 1) {
    weights[0] = 1;
    return;
  }
  switch (tree.m_BlendType) {
    case BlendTreeType::Simple1D: Weights1D(tree, x, weights); break;
    case BlendTreeType::SimpleDirectional2D: WeightsSimpleDirectional(tree, Vector2(x, y), weights); break;
    case BlendTreeType::FreeformDirectional2D: WeightsGradientBands(tree, Vector2(x, y), true, weights); break;
    case BlendTreeType::FreeformCartesian2D: WeightsGradientBands(tree, Vector2(x, y), false, weights); break;
  }
}

// For a blend tree the first child that has a clip decides for the whole tree. A state with no
// clip at all does not loop.
bool AnimatorState::isLooping() const {
  if (m_Clip) return m_Clip->isLooping();
  for (const auto& c : m_BlendTree.m_Children)
    if (c.m_Clip) return c.m_Clip->isLooping();
  return false;
}

int AnimatorController::FindParameter(int nameHash) const {
  for (size_t i = 0; i < m_Parameters.size(); ++i)
    if (m_Parameters[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// Takes the hash of either "State" or "Layer.State", so callers may use both forms. A layer out of
// range gives -1, like an unknown state.
int AnimatorController::FindState(int layer, int nameHash) const {
  if (layer < 0 || layer >= layerCount()) return -1;
  const auto& states = m_Layers[layer].m_States;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == nameHash || states[i].fullPathHash == nameHash) return static_cast<int>(i);
  return -1;
}

// True only the first time a hash is passed in. The list sits on the controller, so animators
// sharing it also share the single warning.
bool AnimatorController::FirstWarning(int hash) const {
  if (std::find(m_Warned.begin(), m_Warned.end(), hash) != m_Warned.end()) return false;
  m_Warned.push_back(hash);
  return true;
}

void AnimatorController::Rebuild(ReadContext& ctx) {
  // Parameters: named, each name once.
  std::vector<AnimatorControllerParameter> params;
  for (size_t i = 0; i < m_Parameters.size(); ++i) {
    AnimatorControllerParameter p = m_Parameters[i];
    const std::string ptr = ReadContext::Child(ReadContext::Child("/m_Parameters", i), "m_Name");
    if (p.m_Name.empty()) {
      ctx.Error(ptr, "a parameter needs a name; left out");
      continue;
    }
    p.nameHash = AnimatorHash(p.m_Name);
    // Compared by hash because FindParameter looks up by hash: one hash must lead to one
    // parameter.
    if (std::any_of(params.begin(), params.end(), [&](const auto& q) { return q.nameHash == p.nameHash; })) {
      ctx.Error(ptr, "a second parameter named '" + p.m_Name + "'; left out");
      continue;
    }
    params.push_back(std::move(p));
  }
  // Has to be in place before the Resolver is used, as every parameterIndex counts positions in
  // this filtered list.
  m_Parameters = std::move(params);

  if (m_Layers.empty()) ctx.Error("/m_Layers", "a controller needs at least one layer; it plays nothing");
  Resolver resolve(*this, ctx);
  for (size_t li = 0; li < m_Layers.size(); ++li) {
    AnimatorControllerLayer& layer = m_Layers[li];
    const std::string lptr = ReadContext::Child("/m_Layers", li);
    // Named before the states are read, because fullPathHash includes the layer name. An unnamed
    // third layer becomes "Layer 2".
    if (layer.m_Name.empty()) layer.m_Name = li == 0 ? "Base Layer" : "Layer " + std::to_string(li);
    layer.m_DefaultWeight = Mathf::Clamp01(layer.m_DefaultWeight);

    std::vector<AnimatorState> states;
    for (size_t si = 0; si < layer.m_States.size(); ++si) {
      AnimatorState s = layer.m_States[si];
      const std::string sptr = ReadContext::Child(ReadContext::Child(lptr, "m_States"), si);
      if (s.m_Name.empty()) {
        ctx.Error(ReadContext::Child(sptr, "m_Name"), "a state needs a name; left out");
        continue;
      }
      // Names need to be unique only within their layer; fullPathHash tells equal names in
      // different layers apart.
      if (std::any_of(states.begin(), states.end(), [&](const auto& q) { return q.m_Name == s.m_Name; })) {
        ctx.Error(ReadContext::Child(sptr, "m_Name"), "a second state named '" + s.m_Name + "'; left out");
        continue;
      }
      s.nameHash = AnimatorHash(s.m_Name);
      s.fullPathHash = AnimatorHash(layer.m_Name + "." + s.m_Name);
      s.tagHash = AnimatorHash(s.m_Tag);
      // The tree is cleared before resolve.Tree runs, so the discarded one causes no further
      // errors about its parameters or children.
      if (s.m_Clip && !s.m_BlendTree.empty()) {
        ctx.Error(ReadContext::Child(sptr, "m_BlendTree"), "a state plays a clip or a blend tree; the clip is kept");
        s.m_BlendTree = BlendTree{};
      }
      if (!(s.m_Speed >= 0)) {
        ctx.Error(ReadContext::Child(sptr, "m_Speed"), "states do not play backwards; the speed's size is used");
        s.m_Speed = std::fabs(s.m_Speed);
      }
      resolve.Tree(s.m_BlendTree, ReadContext::Child(sptr, "m_BlendTree"));
      // A speed parameter is optional. One that is unknown or not numeric is reported and leaves
      // the index at -1, but the state is kept.
      if (!s.m_SpeedParameter.empty())
        s.speedParameterIndex =
            resolve.Parameter(s.m_SpeedParameter, ReadContext::Child(sptr, "m_SpeedParameter"), true);
      states.push_back(std::move(s));
    }
    layer.m_States = std::move(states);
    if (layer.m_States.empty()) {
      ctx.Error(ReadContext::Child(lptr, "m_States"), "a layer needs at least one state; it plays nothing");
      continue;
    }

    // Set before the search, so an unknown name, or that of a state left out above, falls back to
    // the first kept state.
    layer.defaultStateIndex = 0;
    if (!layer.m_DefaultState.empty()) {
      auto it = std::find_if(layer.m_States.begin(), layer.m_States.end(),
                             [&](const AnimatorState& s) { return s.m_Name == layer.m_DefaultState; });
      if (it == layer.m_States.end())
        ctx.Error(ReadContext::Child(lptr, "m_DefaultState"),
                  "no state '" + layer.m_DefaultState + "'; the first state is the default");
      else
        layer.defaultStateIndex = static_cast<int>(it - layer.m_States.begin());
    }

    // Transitions resolve against the states kept. (Pointers count the states kept, so after a state
    // left out they may be off by its place; the message names the state.)
    for (size_t si = 0; si < layer.m_States.size(); ++si) {
      AnimatorState& s = layer.m_States[si];
      const std::string sptr = ReadContext::Child(ReadContext::Child(lptr, "m_States"), si);
      std::vector<AnimatorStateTransition> kept;
      for (size_t ti = 0; ti < s.m_Transitions.size(); ++ti) {
        // Works on a copy because Transition writes the destination index and any repairs into it,
        // even when it then refuses the transition. This needs its own pass after all states are
        // kept, since a state may lead to one listed after it.
        AnimatorStateTransition tr = s.m_Transitions[ti];
        if (resolve.Transition(tr, layer, false, ReadContext::Child(ReadContext::Child(sptr, "m_Transitions"), ti)))
          kept.push_back(std::move(tr));
      }
      s.m_Transitions = std::move(kept);
    }
    // The same filtering with anyState set, so exit times are cleared and each of these must have
    // at least one condition to stay.
    std::vector<AnimatorStateTransition> any;
    for (size_t ti = 0; ti < layer.m_AnyStateTransitions.size(); ++ti) {
      AnimatorStateTransition tr = layer.m_AnyStateTransitions[ti];
      if (resolve.Transition(tr, layer, true, ReadContext::Child(ReadContext::Child(lptr, "m_AnyStateTransitions"), ti)))
        any.push_back(std::move(tr));
    }
    layer.m_AnyStateTransitions = std::move(any);
  }
}

}  // namespace Engine
