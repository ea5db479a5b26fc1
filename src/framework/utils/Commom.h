#pragma once
// Commom: the star grade of a result ratio.

class Commom {
 public:
  static int GetWinStar(float result) { return result > 0.8f ? 0 : result > 0.6f ? 1 : 2; }   // 0 above 0.8, 1 above 0.6, else 2
};
