import type { Side } from "@/domain/side";
import type { Topography } from "@/domain/topography";
import { invoke_command, type Outcome } from "../invoke";

export const get_topography_points = (fileId: string, side: Side) =>
  invoke_command<Outcome<{ topography: Topography }>>("get_topography_points", { fileId, side });

export const save_local_topography = (fileId: string, side: Side, topography: Topography) =>
  invoke_command<Outcome>("save_local_topography", {
    fileId,
    side,
    points: topography.points,
    ringNumber: topography.ringNumber ?? null,
    meridianNumber: topography.meridianNumber ?? null,
  });
