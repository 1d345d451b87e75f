namespace plat { void EmptyUnitAnchor() {} }
