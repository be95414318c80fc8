"""Small builders of scene-file JSON shared by the scene generators: objects,
mesh renderers, primitive shapes and the fake ground shadow."""


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, pos=None, scale=None, euler=None, components=None, children=None, **extra):
    o = {"name": name}
    if pos is not None:
        o["position"] = r3(pos)
    if euler is not None:
        o["euler"] = [round(v, 2) for v in euler]
    if scale is not None:
        o["scale"] = r3(scale)
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(primitive, color, texture=None, repeat=None):
    c = {"type": "MeshRenderer", "primitive": primitive, "color": color}
    if texture:
        c["texture"] = texture
    if repeat:
        c["textureScale"] = r3(repeat)
    return c


def shape(name, primitive, color, pos, scale, euler=None, collider=None, **kw):
    comps = [mesh(primitive, color, **kw)]
    if collider:
        comps.append(collider)
    return obj(name, pos, scale, euler, comps)


def shadow(radius, y=0.012, x=0.0, z=0.0, alpha="40"):
    # No shadow maps: a soft dark disc under whatever stands on the ground.
    return shape("Shadow", "Cylinder", "#0d1020" + alpha, (x, y, z), (radius * 2, 0.004, radius * 2))
