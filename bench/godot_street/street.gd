extends Spatial
# Our demo street built from plain data (tools/street_export.cpp writes it), then
# timed as our presenter times its frames: present to present, after the first.
# Arguments after "--": --street=FILE --frames=N [--shot=PNG (the tenth frame)]

var frames_wanted = 600
var times = []
var last_usec = 0
var drawn = 0
var shot = ""


func _ready():
	var args = {}
	for a in OS.get_cmdline_args():
		if a.begins_with("--") and a.find("=") > 0:
			var kv = a.substr(2, a.length() - 2).split("=", true, 1)
			args[kv[0]] = kv[1]
	frames_wanted = int(args.get("frames", "600"))
	shot = args.get("shot", "")
	var f = File.new()
	if f.open(args.get("street", ""), File.READ) != OK:
		printerr("street: cannot read ", args.get("street", ""))
		get_tree().quit(3)
		return
	var data = parse_json(f.get_as_text())
	f.close()
	build(data)
	VisualServer.connect("frame_post_draw", self, "_on_frame_drawn")


func vec3(a):
	return Vector3(a[0], a[1], a[2])


func colour(a):
	return Color(a[0], a[1], a[2], a[3] if a.size() > 3 else 1.0)


func build(d):
	var env = Environment.new()
	env.background_mode = Environment.BG_COLOR
	env.background_color = colour(d["sky"])
	env.ambient_light_color = colour(d["ambient"])
	env.ambient_light_energy = 1.0
	var fog = d["fog"]
	env.fog_enabled = fog["enabled"]
	env.fog_color = colour(fog["color"])
	env.fog_depth_enabled = true
	env.fog_depth_begin = fog["start"]
	env.fog_depth_end = fog["end"]
	env.fog_height_enabled = false
	var world_env = WorldEnvironment.new()
	world_env.environment = env
	add_child(world_env)

	var light = DirectionalLight.new()
	light.light_color = colour(d["light"]["color"])
	var dir = vec3(d["light"]["direction"]).normalized()
	var up = Vector3.UP if abs(dir.dot(Vector3.UP)) < 0.99 else Vector3.FORWARD
	light.transform = Transform.IDENTITY.looking_at(dir, up)
	add_child(light)

	var cam = d["camera"]
	var camera = Camera.new()
	var r = cam["rotation"]
	camera.transform = Transform(Basis(Quat(r[0], r[1], r[2], r[3])), vec3(cam["position"]))
	camera.fov = cam["fov"]
	camera.near = cam["near"]
	camera.far = cam["far"]
	add_child(camera)
	camera.current = true

	# The unit shapes of our renderer, about as coarse.
	var box = CubeMesh.new()
	box.size = Vector3(1, 1, 1)
	var sphere = SphereMesh.new()
	sphere.radius = 0.5
	sphere.height = 1.0
	sphere.radial_segments = 16
	sphere.rings = 8
	var capsule = CapsuleMesh.new()
	capsule.radius = 0.5
	capsule.mid_height = 1.0
	capsule.radial_segments = 16
	capsule.rings = 4
	var cylinder = CylinderMesh.new()
	cylinder.top_radius = 0.5
	cylinder.bottom_radius = 0.5
	cylinder.height = 2.0
	cylinder.radial_segments = 16
	cylinder.rings = 1
	var plane = PlaneMesh.new()
	plane.size = Vector2(10, 10)
	var shapes = {"box": box, "sphere": sphere, "capsule": capsule, "cylinder": cylinder, "plane": plane}
	# Godot 3's capsule lies along Z; ours stands along Y.
	var stand = Transform(Basis(Vector3(1, 0, 0), PI / 2), Vector3.ZERO)

	var materials = {}
	for m in d["meshes"]:
		var key = str(m["color"])
		if not materials.has(key):
			var mat = SpatialMaterial.new()
			mat.albedo_color = colour(m["color"])
			if mat.albedo_color.a < 1.0:
				mat.flags_transparent = true
			materials[key] = mat
		var c = m["model"]
		var basis = Basis(Vector3(c[0], c[1], c[2]), Vector3(c[4], c[5], c[6]), Vector3(c[8], c[9], c[10]))
		var t = Transform(basis, Vector3(c[12], c[13], c[14]))
		if m["primitive"] == "capsule":
			t = t * stand
		var inst = MeshInstance.new()
		inst.mesh = shapes[m["primitive"]]
		inst.material_override = materials[key]
		inst.transform = t
		add_child(inst)


func percentile(sorted_times, q):
	return sorted_times[int(round(q * (sorted_times.size() - 1)))]


func _on_frame_drawn():
	var now = OS.get_ticks_usec()
	drawn += 1
	if drawn == 1:
		print("street: first frame drawn at %d ms since the epoch" % OS.get_system_time_msecs())
	else:
		times.append((now - last_usec) / 1000.0)
	last_usec = now
	if drawn == 10 and shot != "":
		var img = get_viewport().get_texture().get_data()
		img.flip_y()
		img.save_png(shot)
	if drawn == frames_wanted:
		times.sort()
		print("frame time ms (present to present): p50 %.2f p95 %.2f p99 %.2f" % [
			percentile(times, 0.5), percentile(times, 0.95), percentile(times, 0.99)])
		print("per frame: %d draw calls, %d vertices" % [
			Performance.get_monitor(Performance.RENDER_DRAW_CALLS_IN_FRAME),
			Performance.get_monitor(Performance.RENDER_VERTICES_IN_FRAME)])
		get_tree().quit(0)
