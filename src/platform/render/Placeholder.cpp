// Placeholder until the render layer lands.
