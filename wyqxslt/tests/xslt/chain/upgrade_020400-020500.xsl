Noise: the name lacks the _to_ part, so the catalogue ignores it.
